#pragma once
// The wiping text type lives in lib/, where the window uses it too.
#include "lib/SecretText.h"
