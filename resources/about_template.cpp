#include "resources/resources.h"

void RegisterAboutTemplate() {}
