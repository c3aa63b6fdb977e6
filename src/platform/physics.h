#pragma once

// Rigid bodies, colliders, contacts and ray casts.
#include "platform/collider.h"
#include "platform/physics_world.h"
#include "platform/rigidbody.h"
