#include "resources/resources.h"

void RegisterNewAccountTemplate() {}
