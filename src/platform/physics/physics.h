#pragma once

// Rigid bodies, colliders, contacts and ray casts.
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
