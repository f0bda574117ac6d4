# Esc in a Yes/No box answers No: New Month's save question then drops the
# month's changes. Built only once Yes/No boxes ignore Esc.
set(MUTANT_SOURCE platform/qt/message_box_builder.cpp)
set(MUTANT_FROM [=[    case MB_YESNO: return 0;]=])
set(MUTANT_TO [=[    case MB_YESNO: return IDNO;]=])
