// One include for the whole engine core.
#pragma once

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Curve.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
