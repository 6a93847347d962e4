// The copy of the review database that an operation changing it takes first, as the review
// database backup policy says (defined with the review passes, which take the same copy).
#pragma once

#include "app/review_passes.hpp"
