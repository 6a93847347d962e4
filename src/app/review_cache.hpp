// What the application state derives from its cards and its review database, kept between
// operations: the deck's schedules in one flat store and the ready list's facts per study item.
// It is a cache: before each use it is checked against the cards, the writes of the state's own
// connection and the commits of other connections, and rebuilt when any of them moved.
#pragma once

namespace velmor {

class ReviewCache {
 public:
  ReviewCache() = default;
};

}  // namespace velmor
