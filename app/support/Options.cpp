#include "app/support/Options.h"
