#include "resources/resources.h"

void RegisterNewMonthTemplate() {}
