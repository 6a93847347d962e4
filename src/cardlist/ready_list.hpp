// The ready list: which study items the ready screen lists, in which order and with which row
// labels. One include for callers that need all of it.
#pragma once

#include "cardlist/ready_list_filters.hpp"
#include "cardlist/ready_list_labels.hpp"
#include "cardlist/ready_list_names.hpp"
#include "cardlist/ready_list_sort.hpp"
