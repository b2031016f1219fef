#include "journal/timeline.h"

#include <algorithm>
#include <iterator>

namespace {

// The board's controls whose events change the game. ВЫХОД ends the program and is no part
// of the game; a tick but the last of a countdown follows from the number that started it.
const char* const kSteps[] = {
    "Command1", "Command2", "Command3", "Command4",  "Command5", "Command6",  "Command11",
    "Vyvod",    "Command7", "Command8", "Command12", "Command9", "Command10", "Timer1",
};
const char* const kJudgments[] = {"Command7", "Command8", "Command12"};
const char* const kTotals = "Command10";

template <std::size_t N>
bool among(const char* const (&names)[N], const QByteArray& control)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* name) { return control == name; });
}

} // namespace

bool Timeline::isStep(const QByteArray& control) { return among(kSteps, control); }
bool Timeline::isJudgment(const QByteArray& control) { return among(kJudgments, control); }

void Timeline::add(const QByteArray& control)
{
    steps_.push_back(control);
    taken_.clear();
}

bool Timeline::canUndo() const { return std::any_of(steps_.begin(), steps_.end(), isJudgment); }

QByteArray Timeline::undo()
{
    const auto judgment = std::find_if(steps_.rbegin(), steps_.rend(), isJudgment);
    if (judgment == steps_.rend())
        return {};
    const auto from = std::prev(judgment.base());
    const QByteArray control = *from;
    taken_.emplace_back(from, steps_.end());
    steps_.erase(from, steps_.end());
    return control;
}

QByteArray Timeline::redo()
{
    if (taken_.empty())
        return {};
    Steps back = std::move(taken_.back());
    taken_.pop_back();
    steps_.insert(steps_.end(), back.begin(), back.end());
    return back.front();
}

bool Timeline::finished() const { return !steps_.empty() && steps_.back() == kTotals; }

int Timeline::count(const QByteArray& control) const
{
    return int(std::count(steps_.begin(), steps_.end(), control));
}
