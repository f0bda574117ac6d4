#include "resources/resources.h"

void RegisterReconcileTemplate() {}
