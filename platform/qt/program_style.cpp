/*
 * Wraps the toolkit's Fusion style so that one standard icon is fetched only when it is first
 * painted or measured. NewProgramStyle makes the wrapper; its standardIcon hands out a LaterIcon
 * for the overflow arrow, whose drawing and size calls go through Real, which asks the base style
 * once and keeps the answer. Other icons come from the base style at once.
 */
#include "platform/qt/program_style.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace platform {
namespace {

// A standard icon of a style that the style makes when it is first used.
class LaterIcon : public QIconEngine {
 public:
  LaterIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Real().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real().availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new LaterIcon(*this); }

 private:
  // made_ is set even when the style is already gone, so the icon then stays empty and is not
  // asked for again.
  QIcon& Real() {
    if (!made_ && style_) real_ = style_->standardIcon(which_);
    made_ = true;
    return real_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  bool made_ = false;
  QIcon real_;
};

class ProgramStyle : public QProxyStyle {
 public:
  explicit ProgramStyle(QStyle* fusion) : QProxyStyle(fusion) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    // The engine gets the base style, not this one: asking this one would return another LaterIcon
    // and recurse without end.
    if (which == SP_ToolBarHorizontalExtensionButton) return QIcon(new LaterIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

}  // namespace

QStyle* NewProgramStyle() {
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  return fusion ? new ProgramStyle(fusion) : nullptr;
}

}  // namespace platform
