// The application object whose main window receives keyboard commands.
// Internal to the platform.
#pragma once

class Application;

namespace platform {

// The application that ran Initialize last and still exists, or nullptr.
Application* ActiveApplication();

}  // namespace platform
