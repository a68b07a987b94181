// The scan's own check: a source of the game that includes Box2D, which the scan must find.
#include <box2d/box2d.h>
