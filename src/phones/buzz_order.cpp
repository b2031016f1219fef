/*
 * Keeps the teams in press order for one question, so a place is an index plus one.
 */
#include "phones/buzz_order.h"

#include <algorithm>

void BuzzOrder::follow(bool open, int question)
{
    // Closing a question, or reopening the same one, keeps its order.
    if (open && question != question_) {
        order_.clear();
        question_ = question;
    }
    open_ = open;
}

int BuzzOrder::press(int team)
{
    if (!open_)
        return kOutside;
    if (placeOf(team) != 0)
        return kAgain;
    order_.push_back(team);
    return int(order_.size());
}

int BuzzOrder::placeOf(int team) const
{
    const auto found = std::find(order_.begin(), order_.end(), team);
    return found == order_.end() ? 0 : int(found - order_.begin()) + 1;
}
