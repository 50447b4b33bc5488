#include "synth/PxtoneApi.h"
