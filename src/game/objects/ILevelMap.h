// The level map of an attempt, as its pins and balls see it: they report knocks and deaths
// to it. The map hands itself to the objects it clones; an object it did not clone (the
// home screen's toy, small scenes) asks SelectedLevelMap once, at its start.
#pragma once

namespace kegloop {

class BowlingBall;

class ILevelMap {
public:
    virtual ~ILevelMap() = default;
    /// A pin was knocked.
    virtual void Check() = 0;
    /// A ball died.
    virtual void CheckBallFalling(BowlingBall* ball) = 0;
};

/// The level map of the current attempt, or null. The level play registers how it is found
/// (SetSelectedLevelMapLookup) when it wakes; until then there is none.
ILevelMap* SelectedLevelMap();
void SetSelectedLevelMapLookup(ILevelMap* (*lookup)());

}  // namespace kegloop
