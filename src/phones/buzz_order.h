#pragma once

#include <vector>

// Which team buzzed first. A question is open to the buzzers from its number to ОТВЕТ; in
// that time each team's first press takes the next place, in the order the presses reach
// the laptop. A press outside that time has no place.
class BuzzOrder {
  public:
    static constexpr int kOutside = 0; // pressed while no question was open to the buzzers
    static constexpr int kAgain = -1;  // the team had pressed already

    // Follows the board: whether a question is open to the buzzers, and which (its slot).
    // Another question starts a new order.
    void follow(bool open, int question);
    bool isOpen() const { return open_; }

    // The place of this press: 1, 2, kOutside or kAgain.
    int press(int team);
    // The place team 1 or 2 has in the open question, 0 when none.
    int placeOf(int team) const;
    // The teams in the order they pressed.
    const std::vector<int>& order() const { return order_; }

  private:
    bool open_ = false;
    int question_ = 0;
    std::vector<int> order_;
};
