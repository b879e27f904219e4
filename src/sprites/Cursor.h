#pragma once

#include "sprites/MySprite.h"

// The invisible box that follows the mouse on the menus; its collision box decides which button is under it.
class Cursor final : public MySprite {};
