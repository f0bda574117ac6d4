#include "resources/resources.h"

void RegisterMainMenu() {}
