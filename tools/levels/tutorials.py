"""Tutorial hints placed in the levels where a player first meets something: the swipe in
Normal 1, the balloon, the bubble, the hanger's ring and each launcher, block, portal and
mover of the later chapters. Loaded by tools/make_levels.py after the chapter modules (it
sorts after them): each hint wraps the level function it decorates.

A hint never takes a press (no collider, no UI target) and stands beside what it points
at, never on it. The swipe demonstrations remember the first cut for good ("doneKey"); the
pointers count their showings ("HandTut" + id) and stop after a few.
"""
from make_levels import LEVELS as _ALL, pt, r2

HAND_OPEN = "art/game/tut_hand_open.svg"
HAND_PRESS = "art/game/tut_hand_press.svg"
HAND_SIZE = [0.72, 1.12]
ORDER = 90                  # over the level, under the swipe's own line (100) and blade (101)
SHOWINGS = 3                # attempts a pointer is shown in


def text(L, tid, x, y, words):
    """A short text on a card as wide as its words; the words are content, for localization later."""
    width = r2(0.15 * len(words) + 0.7)
    L.static.append({"name": "Hint Text", "id": tid, "position": pt(x, y), "children": [
        {"name": "Card", "components": [
            {"type": "SpriteRenderer", "sprite": "art/game/tut_card.svg", "size": [width, 0.8], "sortingOrder": ORDER}]},
        {"name": "Words", "components": [
            {"type": "TextRenderer", "text": words, "fontSize": 30, "characterSize": 0.0105, "color": "#ffffff",
             "sortingOrder": ORDER + 1}]}]})


def swipe_demo(L, x0, y, words=None, text_at=None, key="TutSwipe", length=4.0):
    """The hand demonstrating a swipe from (x0, y) to the right, until the first cut."""
    n = L.uid("tut")
    tut = {"type": "Tutorial", "lr": ".", "hand": {"id": f"{n}hand"}, "handSprites": [HAND_OPEN, HAND_PRESS],
           "doneKey": key}
    if words:
        text(L, f"{n}text", *text_at, words)
        tut["tutText"] = {"id": f"{n}text"}
    L.static.append({"name": "Swipe Tutorial", "position": pt(x0, y), "scale": [length / 4.0, 1], "components": [
        {"type": "LineRenderer", "useWorldSpace": False, "startWidth": 0.1, "endWidth": 0.1,
         "startColor": "#ffffff99", "endColor": "#ffffffee", "roundCaps": True, "sortingOrder": ORDER},
        tut], "children": [
        {"name": "Hand", "id": f"{n}hand", "scale": [0, 0], "children": [
            {"name": "Sprite", "scale": [4.0 / length, 1], "components": [
                {"type": "SpriteRenderer", "sprite": HAND_OPEN, "size": HAND_SIZE, "sortingOrder": ORDER + 2}]}]}]})


def normal_1(L):
    # Across the rope, halfway between its anchor and the ball: the hand sweeps past the
    # rope, never rests on it, and the text waits below the ball's drop.
    swipe_demo(L, -2.0, 5.0, "Swipe across the rope to cut it!", (0, 1.6))


HINTS = {
    ("normal", 1): normal_1,
}


def _wrap(make, hint):
    def level():
        L = make()
        hint(L)
        return L
    return level


LEVELS = {k: _wrap(_ALL[k], h) for k, h in HINTS.items() if k in _ALL}
