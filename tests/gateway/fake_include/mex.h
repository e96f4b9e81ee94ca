// The substitute host interface, under the name the binding includes.
#pragma once
#include "gateway/fake_mex.hpp"
