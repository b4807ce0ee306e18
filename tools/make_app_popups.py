#!/usr/bin/env python3
"""Writes content/prefabs/ui_popups.json: the app's message popups, built from a few
shapes (a shade, a card with a title band, labelled buttons) so that they all look alike.

    python3 tools/make_app_popups.py [content_dir]

Texts are the scene's own (localization swaps them there); formats take numbers as {0}.
"""
import json
import os
import sys

INK = "#2b2141"
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "prefabs", "ui_popups.json")


def rt(size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size)}


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def label(name, text, size, pos, font, color=None, nid=None):
    c = {"type": "Label", "text": text, "fontSize": font, "shrinkToFit": True}
    if color:
        c["color"] = color
    n = {"name": name, "position": list(pos), "components": [rt(size), c]}
    if nid:
        n["id"] = nid
    return n


def act(target, method, arg=None):
    a = {"target": target, "method": method}
    if arg is not None:
        a["arg"] = str(arg)
    return a


def button(name, pos, size, art, text, actions, font=64, nid=None, active=True, text_id=None, icon=None):
    n = {"name": name, "position": list(pos),
         "components": [rt(size), {"type": "Image", "sprite": art},
                        {"type": "Animator", "controller": "anim/ui/button_press.json"},
                        {"type": "ButtonAnim", "actions": actions}],
         "children": []}
    if text is not None:
        n["children"].append(label("Text", text, (size[0] - 60, size[1] - 40), (0, 4), font, nid=text_id))
    if icon:
        n["children"].append({"name": "Icon", "position": [0, 4],
                              "components": [rt((size[0] * 0.56, size[1] * 0.56)),
                                             {"type": "Image", "sprite": icon, "raycastTarget": False}]})
    if nid:
        n["id"] = nid
    if not active:
        n["active"] = False
    return n


def card(children, size=(880, 720)):
    return {"name": "Card", "components": [rt(size), {"type": "Image", "sprite": "art/app/popup_card.svg"},
                                           {"type": "CanvasGroup"}],
            "children": children}


def dim():
    # The shade covers the screen, so nothing below the popup takes a press.
    return {"name": "Dim", "components": [full(), {"type": "Image", "sprite": "art/ui/dim.svg"}, {"type": "CanvasGroup"}]}


def popup(name, nid, comps, card_children, extra_children=None, animated=True):
    kids = [dim()] + (extra_children or []) + [card(card_children)]
    anim = [{"type": "Animator", "controller": "anim/app/popup.json"}] if animated else []
    return {"name": name, "id": nid, "active": False, "components": [full()] + anim + comps, "children": kids}


def title(text, nid=None):
    return label("Title", text, (760, 110), (0, 278), 68, nid=nid)


def message(name, nid):
    """The general message popup; the app has two (messages, "no ads available")."""
    me = {"id": nid}
    close = button("Close", (385, 300), (120, 120), "art/ui/btn_round_orange.svg", None, [act(me, "Deactive")],
                   icon="art/app/icon_close.svg", nid=nid + "Close", active=False)
    kids = [title("MESSAGE", nid=nid + "Title"),
            label("Message", "", (760, 300), (0, 40), 52, color=INK, nid=nid + "Text"),
            label("Message Beside", "", (440, 300), (150, 40), 48, color=INK, nid=nid + "Text2"),
            {"name": "Preview", "id": nid + "Preview", "active": False, "position": [-230, 40],
             "components": [rt((240, 240)), {"type": "Image", "raycastTarget": False, "preserveAspect": True}]},
            button("OK", (0, -235), (380, 140), "art/ui/btn_pill_green.svg", "OK", [act(me, "OnClickOkButton")],
                   nid=nid + "Ok1"),
            button("OK Small", (-200, -235), (320, 140), "art/ui/btn_pill_green.svg", "OK", [act(me, "Deactive")],
                   nid=nid + "Ok2", active=False),
            button("Play", (190, -235), (400, 150), "art/ui/btn_pill_orange.svg", "PLAY",
                   [act(me, "PlayNormalMode")], font=48, nid=nid + "Play", active=False, text_id=nid + "PlayText"),
            button("Shop", (190, -235), (400, 140), "art/ui/btn_pill_orange.svg", "SHOP", [act(me, "OpenShop")],
                   nid=nid + "Shop", active=False),
            close]
    comp = {"type": "MessageController", "titleText": {"id": nid + "Title"}, "messageText": {"id": nid + "Text"},
            "messageText2": {"id": nid + "Text2"}, "playText": {"id": nid + "PlayText"},
            "okBtn1": {"id": nid + "Ok1"}, "okBtn2": {"id": nid + "Ok2"}, "playBtn": {"id": nid + "Play"},
            "shopBtn": {"id": nid + "Shop"}, "closeBtn": {"id": nid + "Close"},
            "previewSkinImg": {"id": nid + "Preview"}, "playFormat": "PLAY\n<size=34>(LEVEL {0})</size>"}
    return popup(name, nid, [comp], kids)


def main():
    children = [message("Message", "restoreSuccess"), message("No Ads", "notiNoAdsAvail")]

    mp = {"id": "messagePanel"}
    children.append(popup("Message Panel", "messagePanel", [{"type": "MessagePanel"}], [
        title("WELL DONE!"),
        label("Message", "Ready for the next one?", (760, 280), (0, 40), 56, color=INK),
        button("OK", (0, -235), (380, 140), "art/ui/btn_pill_green.svg", "OK", [act(mp, "OnClickOkButton")])]))

    cs = {"id": "comingSoon"}
    children.append(popup("Coming Soon", "comingSoon", [{
        "type": "NotiComingSoon", "okText": {"id": "comingSoonOkText"}, "messageText": {"id": "comingSoonText"},
        "button": {"id": "comingSoonOk"}, "moreGamesText": "MORE GAMES",
        "messageFormat": "You've just finished {0} levels!\n<size=40>Thank you for playing this game</size>\n"
                         "<size=34>(We will update more level everyweek. Stay tuned)</size>"}], [
        title("COMING SOON"),
        label("Message", "", (780, 320), (0, 40), 56, color=INK, nid="comingSoonText"),
        button("OK", (0, -235), (460, 140), "art/ui/btn_pill_green.svg", "OK", [act(cs, "OnClickMain")], font=56,
               nid="comingSoonOk", text_id="comingSoonOkText")]))

    nc = {"id": "nextChapter"}
    children.append(popup("Next Chapter", "nextChapter", [{
        "type": "NotiNextChapter", "currentChapterTxt": {"id": "chapDone"}, "nextChapterTxt": {"id": "chapNext"},
        "starText": {"id": "chapStars"}, "donateBtn": {"id": "chapDonate"},
        "currentChapterFormat": "You've finished <color=#F05F0C>CHAPTER {0}</color>",
        "nextChapterFormat": "Welcome to <color=#F05F0C>CHAPTER {0}</color>", "starFormat": "{0}/36"}], [
        title("CHAPTER DONE"),
        label("Done", "", (780, 80), (0, 150), 52, color=INK, nid="chapDone"),
        {"name": "Star", "position": [-90, 40],
         "components": [rt((110, 110)), {"type": "Image", "sprite": "art/ui/star_gold.svg", "raycastTarget": False}]},
        label("Stars", "", (220, 90), (50, 40), 60, color=INK, nid="chapStars"),
        label("Next", "", (780, 80), (0, -70), 52, color=INK, nid="chapNext"),
        {"name": "Donate", "id": "chapDonate", "active": False, "position": [-300, -235],
         "components": [rt((120, 120)), {"type": "Image", "sprite": "art/app/coin.svg"}]},
        button("Start", (0, -235), (460, 140), "art/ui/btn_pill_green.svg", "START NOW",
               [act(nc, "OnClickStartNowBtn")], font=56)]))

    rp = {"id": "rate"}
    stars = []
    for i in range(5):
        b = button(f"Star {i + 1}", (-300 + 150 * i, 40), (140, 140), "art/ui/star_empty.svg", None,
                   [act(rp, "OnClickStar", i + 1)], nid=f"rateStar{i + 1}")
        stars.append(b)
    ok = button("Rate", (0, -235), (380, 140), "art/ui/btn_pill_orange.svg", "RATE", [act(rp, "OnClickRate")],
                nid="rateOk")
    ok["components"].insert(2, {"type": "Button", "interactable": False})
    # A tap beside the card closes the popup (and the next level starts).
    outside = {"name": "Outside", "components": [full(), {"type": "Image", "color": "#ffffff00"},
                                                 {"type": "OnClickImgOG"}]}
    children.append(popup("Rate", "rate", [{
        "type": "RatePanel", "listStar": [{"id": f"rateStar{i + 1}"} for i in range(5)],
        "starEnable": "art/ui/star_gold.svg", "starDisable": "art/ui/star_empty.svg",
        "okEnable": "art/ui/btn_pill_green.svg", "okDisable": "art/ui/btn_pill_orange.svg",
        "okButton": {"id": "rateOk"}, "thankPanel": {"id": "thanks"},
        "storeLink": "https://play.google.com/store/apps/details?id=com.kegloop.game"}],
        [title("ENJOYING KEGLOOP?"), label("Ask", "Tap a star to rate us", (760, 70), (0, 170), 48, color=INK)]
        + stars + [ok], extra_children=[outside]))

    th = {"id": "thanks"}
    children.append(popup("Thanks", "thanks", [{"type": "ThankPanel"}, {"type": "ActiveControll"}], [
        title("THANK YOU!"),
        label("Message", "Your stars keep the pins standing.", (760, 260), (0, 40), 52, color=INK),
        button("OK", (0, -235), (380, 140), "art/ui/btn_pill_green.svg", "OK",
               [act(th, "Deactive"), act(rp, "ClosePanel")])], animated=False))

    ex = {"id": "quit"}
    children.append(popup("Quit", "quit", [{"type": "Exit", "text": {"id": "quitText"}}], [
        title("QUIT?"),
        label("Message", "Leave the pins standing for now?", (760, 260), (0, 40), 54, color=INK, nid="quitText"),
        button("Stay", (-200, -235), (340, 140), "art/ui/btn_pill_green.svg", "STAY", [act(ex, "Deactive")]),
        button("Leave", (200, -235), (340, 140), "art/ui/btn_pill_orange.svg", "QUIT", [act(ex, "Quit")])]))

    children.append({"name": "Please Wait", "id": "pleaseWait", "active": False, "components": [full()], "children": [
        dim(),
        {"name": "Ring", "position": [0, 60],
         "components": [rt((160, 160)), {"type": "Image", "sprite": "art/app/spinner.svg", "raycastTarget": False},
                        {"type": "Animator", "controller": "anim/app/spinner.json"}]},
        label("Text", "PLEASE WAIT...", (700, 90), (0, -90), 60)]})

    root = {"name": "Popups", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 40}],
            "children": children}
    head = ("// The app's message popups, over every screen: the general message (twice: messages and\n"
            "// \"no ads available\"), the message between levels, the coming-soon and end-of-chapter\n"
            "// notices, the rating popup with its thank-you panel, the quit dialog and the please-wait\n"
            "// overlay. They open and close with anim/app/popup.json; the texts are content.\n"
            "// Written by tools/make_app_popups.py: change that and run it again.\n")
    with open(OUT, "w") as f:
        f.write(head + json.dumps(root, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
