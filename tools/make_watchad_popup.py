#!/usr/bin/env python3
"""Writes content/prefabs/ui_watchad.json: the watch-ad gate, in the shapes of the app's
message popups (tools/make_app_popups.py).

    python3 tools/make_watchad_popup.py [content_dir]

The texts are set by WatchAdPanel as it opens; the ones here show in the first frame.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_popups import INK, act, button, label, popup, title  # noqa: E402

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "prefabs", "ui_watchad.json")


def main():
    me = {"id": "watchAd"}
    watch = button("Watch", (70, -235), (480, 150), "art/ui/btn_pill_green.svg", None, [act(me, "WatchAd")])
    watch["children"] = [
        {"name": "Video", "position": [-170, 4],
         "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                         "sizeDelta": [92, 64]},
                        {"type": "Image", "sprite": "art/ui/icon_video.svg", "raycastTarget": False}]},
        label("Text", "CONTINUE PLAYING", (330, 120), (46, 4), 46, nid="watchAdBtnText")]
    home = button("Home", (-300, -235), (150, 150), "art/ui/btn_round_orange.svg", None, [act(me, "ToHome")],
                  icon="art/app/icon_home.svg")
    gate = popup("Watch Ad", "watchAd", [{
        "type": "WatchAdPanel", "messageText": {"id": "watchAdText"}, "messageText2": {"id": "watchAdText2"},
        "btnText": {"id": "watchAdBtnText"}, "timeText": {"id": "watchAdTime"}}], [
        title("KEEP ROLLING!"),
        label("Message", "", (780, 80), (0, 165), 54, color=INK, nid="watchAdText"),
        label("Message 2", "", (780, 150), (0, 45), 46, color="#5b5378", nid="watchAdText2"),
        label("Time", "", (600, 120), (0, -85), 42, color="#d2443a", nid="watchAdTime"),
        watch, home])
    root = {"name": "Watch Ad Gate",
            "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 30}],
            "children": [gate]}
    head = ("// The watch-ad gate over a level or the home screen: how many levels were played, a\n"
            "// rewarded video to go on, the wait by the clock while one is offered, and home.\n"
            "// Written by tools/make_watchad_popup.py: change that and run it again.\n")
    with open(OUT, "w") as f:
        f.write(head + json.dumps(root, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
