// The graphics kit as a whole.
#pragma once
#include "kit_types.h"
#include "grafix.h"
#include "rects.h"
#include "ports.h"
#include "drawing.h"
#include "images.h"
#include "text.h"
#include "palette.h"
#include "pointer.h"
#include "events.h"
#include "files.h"
#include "clipboard.h"
