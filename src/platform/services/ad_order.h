#pragma once

#include <string>
#include <utility>

/// One entry of the mediation's network order: which order list, which network, and where in
/// the list. Built by the mediation, one per network name of each configured list.
struct AdOrderData {
  int AdOrder;              // the order list: 0 interstitials, 1 rewarded videos
  std::string AdOrderName;  // the network's name
  int AdNumber;             // its position in that list, from 0

  AdOrderData(int order, std::string name, int number) : AdOrder(order), AdOrderName(std::move(name)), AdNumber(number) {}
};
