#pragma once

// The score of a game: the judgments for team 1, for team 2, and the wrong answers. The
// board shows it, the journal counts it from the judgments, the list of games prints it.
struct Score {
    int team1 = 0;
    int team2 = 0;
    int wrong = 0;

    // Questions judged so far: every opened question is judged once.
    constexpr int judged() const { return team1 + team2 + wrong; }
    constexpr bool operator==(const Score& other) const
    {
        return team1 == other.team1 && team2 == other.team2 && wrong == other.wrong;
    }
    constexpr bool operator!=(const Score& other) const { return !(*this == other); }
};
