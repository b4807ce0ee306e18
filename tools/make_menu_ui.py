#!/usr/bin/env python3
"""Writes content/prefabs/ui_menu.json: the chapter menu (17 chapter tiles, six a page, with
the mode's totals) and the level menu (twelve level tiles of a chapter, its totals and the
paging buttons). Both stand in a column that fits the shortest window (768x1024 shows
about 1660 canvas units of height) and clear the top bar's buttons.

    python3 tools/make_menu_ui.py [content_dir]
"""
import json
import os
import sys

INK = "#2b2141"
CHAPTERS = 17
PAGE = 6
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "prefabs", "ui_menu.json")


def rt(size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size)}


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def node(name, pos, size, comps=(), children=(), nid=None, active=True, scale=None):
    n = {"name": name, "position": list(pos), "components": [rt(size)] + list(comps)}
    if children:
        n["children"] = list(children)
    if nid:
        n["id"] = nid
    if not active:
        n["active"] = False
    if scale:
        n["scale"] = list(scale)
    return n


def image(sprite, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    c.update(extra)
    return c


def pic(name, pos, size, sprite, nid=None, active=True, **extra):
    return node(name, pos, size, [image(sprite, **extra)], nid=nid, active=active)


def label(name, text, pos, size, font, color=None, nid=None, active=True):
    c = {"type": "Label", "text": text, "fontSize": font, "shrinkToFit": True}
    if color:
        c["color"] = color
    return node(name, pos, size, [c], nid=nid, active=active)


def act(target, method):
    return {"target": {"id": target}, "method": method}


def press(actions, attention=False):
    ctl = "anim/ui/button_attention.json" if attention else "anim/ui/button_press.json"
    return [{"type": "Animator", "controller": ctl}, {"type": "ButtonAnim", "actions": actions}]


def bar(prefix, pos, width, icon, icon_size, text_id, fill_id, best_id):
    """An icon, a bar with its fill, the count over the bar and the best badge beside it."""
    return node(prefix, pos, (width, 120), children=[
        pic("Icon", (-width / 2 + 50, 0), icon_size, icon),
        pic("Back", (30, -4), (width - 170, 52), "art/ui/bar_back.svg"),
        pic("Fill", (30, -4), (width - 170, 52), "art/ui/bar_fill.svg", nid=fill_id, fillMethod=1, fillAmount=0),
        label("Count", "0/0", (30, -2), (width - 200, 56), 44, nid=text_id),
        pic("Best", (width / 2 - 40, 0), (80, 80), "art/menu/badge.svg", nid=best_id, active=False),
    ])


def plate(text, text_id):
    return node("Title", (0, 612), (600, 200), [image("art/app/title_plate.svg")], children=[
        label("Text", text, (0, 8), (480, 110), 84, nid=text_id)])


def chapter_tile(c, pos):
    me = f"menuChap{c}"
    art = "art/menu/chapter_open.svg"
    kids = [
        pic("Preview", (0, 52), (380, 150), f"art/menu/preview_{c:02d}.svg", nid=me + "Preview"),
        label("Name", f"CHAPTER {c}", (0, -54), (380, 60), 46, nid=me + "Name"),
        pic("Star", (-150, -106), (52, 52), "art/ui/star_gold.svg"),
        label("Stars", "0/36", (-70, -104), (110, 46), 36, color="#ffffff", nid=me + "Stars"),
        pic("Pin", (42, -106), (20, 52), "art/ui/icon_pin.svg"),
        label("Levels", "0/12", (110, -104), (110, 46), 36, color="#ffffff", nid=me + "Levels"),
        pic("Shade", (0, 0), (420, 260), "art/menu/shade.svg", nid=me + "Shade", active=False),
        pic("Lock", (0, 40), (110, 110), "art/menu/lock.svg", nid=me + "Lock", active=False),
        pic("Crown", (170, 112), (90, 72), "art/menu/crown.svg", nid=me + "Crown", active=False),
        pic("Best", (-172, 112), (84, 84), "art/menu/badge.svg", nid=me + "Best", active=False),
        node("Soon", (0, 52), (300, 70), [image("art/ui/chip.svg")], nid=me + "Soon", active=False,
             children=[label("Text", "COMING SOON", (0, 2), (270, 56), 38)]),
        node("Unlock", (0, -104), (300, 84), [image("art/ui/btn_pill_orange.svg", raycast=True)]
             + press([act(me, "OnClickButtonUnLock")]), nid=me + "Unlock", active=False,
             children=[label("Text", "UNLOCK NOW", (0, 3), (250, 54), 36)]),
    ]
    comp = {"type": "ChapterButton", "chapter": c, "preview": {"id": me + "Preview"},
            "chapterNameText": {"id": me + "Name"}, "starText": {"id": me + "Stars"},
            "levelText": {"id": me + "Levels"}, "bgLock": {"id": me + "Shade"}, "lockImg": {"id": me + "Lock"},
            "currentPremiumChapterImg": {"id": me + "Crown"}, "bestImg": {"id": me + "Best"},
            "comingSoonImg": {"id": me + "Soon"}, "bgChapterImg": {"id": me}, "chapterImg": {"id": me},
            "buttonUnLockNow": {"id": me + "Unlock"}, "colorLock": "#b9b4cc", "colorUnLock": "#ffffff",
            "currentSprite": "art/menu/chapter_current.svg", "normalSprite": "art/menu/chapter_locked.svg",
            "unlockSprite": "art/menu/chapter_open.svg"}
    return node(f"Chapter {c}", pos, (420, 270), [image(art, raycast=True), comp] + press([act(me, "OnSelected")]),
                kids, nid=me, active=c <= PAGE)


def level_tile(i, pos):
    me = f"menuLevel{i + 1}"
    kids = [
        label("Next", "NEXT", (0, 70), (150, 40), 32, nid=me + "Next", active=False),
        label("Number", str(i + 1), (0, 14), (170, 96), 88, nid=me + "Number"),
        node("Stars", (0, -56), (200, 70), nid=me + "StarGroup", children=[
            node("Slots", (0, 0), (200, 70), children=[
                pic(f"Slot {k + 1}", (-62 + 62 * k, -4 if k == 1 else 6), (58, 58), "art/ui/star_empty.svg")
                for k in range(3)]),
            *[pic(f"Star {k + 1}", (-62 + 62 * k, -4 if k == 1 else 6), (58, 58), "art/ui/star_gold.svg",
                  nid=f"{me}Star{k + 1}", active=False) for k in range(3)]]),
        pic("Lock", (0, 8), (110, 110), "art/menu/lock.svg", nid=me + "Lock", active=False),
    ]
    comp = {"type": "LevelButton", "level": i + 1, "levelText": {"id": me + "Number"}, "levelPanel": {"id": me},
            "stars": [{"id": f"{me}Star{k + 1}"} for k in range(3)], "starImg": {"id": me + "StarGroup"},
            "lockImg": {"id": me + "Lock"}, "currentText": {"id": me + "Next"},
            "normalImg": "art/menu/level_done.svg", "unFinishImg": "art/menu/level_open.svg",
            "lockLvImg": "art/menu/level_locked.svg", "selectedImg": "art/menu/level_next.svg"}
    return node(f"Level {i + 1}", pos, (204, 204), [image("art/menu/level_open.svg", raycast=True), comp]
                + press([act(me, "OnSelected")]), kids, nid=me)


def pager(name, pos, text, text_id, target, method, flip, nid):
    icon_x = -140 if flip else 140
    return node(name, pos, (420, 124), nid=nid, children=[
        node("Button", (0, 0), (420, 124), [image("art/ui/btn_pill_green.svg", raycast=True)]
             + press([act(target, method)]), children=[
            label("Text", text, (-30 if not flip else 30, 4), (300, 60), 44, nid=text_id),
            pic("Icon", (icon_x, 4), (60, 60), "art/ui/icon_next.svg")]
            if not flip else [
            label("Text", text, (30, 4), (300, 60), 44, nid=text_id),
            node("Icon", (icon_x, 4), (60, 60), [image("art/ui/icon_next.svg")], scale=(-1, 1, 1))])])


def chapter_menu():
    tiles = []
    for c in range(1, CHAPTERS + 1):
        k = (c - 1) % PAGE
        tiles.append(chapter_tile(c, (-222 + 444 * (k % 2), 168 - 290 * (k // 2))))
    content = node("Content", (0, 0), (900, 880), nid="menuChapterContent", children=tiles)
    paging = [
        node("Prev Page", (-300, -622), (130, 130), [image("art/ui/btn_round_blue.svg", raycast=True)]
             + press([act("menuChapterList", "PreviousPage")]), nid="menuPrevPage",
             children=[node("Icon", (0, 4), (70, 70), [image("art/ui/icon_next.svg")], scale=(-1, 1, 1))]),
        node("Page", (0, -622), (300, 100), [image("art/ui/chip.svg")], children=[
            label("Text", "1/3", (0, 2), (260, 70), 52, nid="menuPageText")]),
        node("Next Page", (300, -622), (130, 130), [image("art/ui/btn_round_blue.svg", raycast=True)]
             + press([act("menuChapterList", "NextPage")]), nid="menuNextPage",
             children=[pic("Icon", (0, 4), (70, 70), "art/ui/icon_next.svg")]),
    ]
    lst = {"name": "List", "id": "menuChapterList", "position": [0, 0],
           "components": [rt((1000, 1420)),
                          {"type": "ChapterButtonManager", "content": {"id": "menuChapterContent"},
                           "next": {"id": "menuLevels"}, "pageText": {"id": "menuPageText"},
                           "pageSize": PAGE, "prevPage": {"id": "menuPrevPage"},
                           "nextPage": {"id": "menuNextPage"}}],
           "children": [content] + paging}
    strip = node("Totals", (0, 420), (960, 200), [image("art/menu/strip.svg")], children=[
        bar("Stars", (-236, -6), 440, "art/ui/star_gold.svg", (84, 84), "menuStarText", "menuStarFill", "menuBestStar"),
        node("Levels", (236, -6), (440, 120), [{"type": "LevelProgress", "progressBar": {"id": "menuLevelFill"},
                                               "progressText": {"id": "menuLevelText"}}], children=[
            pic("Icon", (-170, 0), (30, 84), "art/ui/icon_pin.svg"),
            pic("Back", (30, -4), (270, 52), "art/ui/bar_back.svg"),
            pic("Fill", (30, -4), (270, 52), "art/ui/bar_fill.svg", nid="menuLevelFill", fillMethod=1, fillAmount=0),
            label("Count", "0/200", (30, -2), (240, 56), 44, nid="menuLevelText"),
            pic("Best", (180, 0), (80, 80), "art/menu/badge.svg", nid="menuBestLevel", active=False)])])
    column = node("Column", (0, -60), (1000, 1420), children=[plate("CHAPTERS", None), strip, lst])
    comp = {"type": "MenuController", "buttonManager": {"id": "menuChapterList"},
            "listChapter": {"id": "menuChapterList"}, "listChapterButton": {"id": "menuChapterContent"},
            # The levels' count and bar are the LevelProgress's, which runs them.
            "starText": {"id": "menuStarText"},
            "bestStarObj": {"id": "menuBestStar"}, "bestLevelObj": {"id": "menuBestLevel"},
            "starImg": {"id": "menuStarFill"}}
    return {"name": "Chapter Menu", "id": "menuChapters", "active": False,
            "components": [full(), comp, {"type": "PreviewData",
                                          "listPreview": [f"art/menu/preview_{c:02d}.svg" for c in range(1, CHAPTERS + 1)]}],
            "children": [column]}


def level_menu():
    tiles = [level_tile(i, (-236 + 236 * (i % 3), 196 - 218 * (i // 3))) for i in range(12)]
    content = node("Content", (0, 0), (760, 940), nid="menuLevelContent", children=tiles)
    strip = node("Totals", (0, 420), (960, 200), [image("art/menu/strip.svg")], children=[
        bar("Stars", (-236, -6), 440, "art/ui/star_gold.svg", (84, 84), "menuChapStarText", "menuChapStarFill",
            "menuChapBestStar"),
        bar("Levels", (236, -6), 440, "art/ui/icon_pin.svg", (30, 84), "menuChapLevelText", "menuChapLevelFill",
            "menuChapBestLevel")])
    paging = [
        pager("Previous", (-240, -652), "CHAPTER 1", "menuPrevChapText", "menuLevels", "Previoushapter", True,
              "menuPrevChap"),
        pager("Next", (240, -652), "CHAPTER 2", "menuNextChapText", "menuLevels", "NextChapter", False,
              "menuNextChap"),
    ]
    column = node("Column", (0, -60), (1000, 1420), children=[plate("CHAPTER 1", "menuChapName"), strip, content]
                  + paging)
    comp = {"type": "LevelButtonManager", "content": {"id": "menuLevelContent"}, "previous": {"id": "menuChapterList"},
            "chapterNameText": {"id": "menuChapName"}, "nextChapterText": {"id": "menuNextChapText"},
            "prevChapterText": {"id": "menuPrevChapText"}, "starProgress": {"id": "menuChapStarFill"},
            "levelProgress": {"id": "menuChapLevelFill"}, "starPerChapText": {"id": "menuChapStarText"},
            "levelPerChapText": {"id": "menuChapLevelText"}, "bestStarImg": {"id": "menuChapBestStar"},
            "bestLevelImg": {"id": "menuChapBestLevel"}}
    return {"name": "Level Menu", "id": "menuLevels", "active": False, "components": [full(), comp],
            "children": [column]}


MODES = ((1, "mode_challenge", "HARDEST", "Tough racks, no mercy", "art/ui/icon_pin.svg", (36, 96)),
         (2, "mode_time", "HURRY UP!", "Strike before the clock runs out", "art/menu/icon_clock.svg", (96, 96)),
         (3, "mode_limit", "LIMIT", "Few cuts, every one counts", "art/ui/icon_ball.svg", (96, 96)))


def mode_card(mode, art, title, line, icon, icon_size, y):
    me = f"menuMode{mode}"
    kids = [
        node("Badge", (-330, 10), (170, 170), [image("art/ui/btn_round_orange.svg")],
             children=[pic("Icon", (0, 4), icon_size, icon)]),
        label("Title", title, (90, 74), (560, 90), 76, nid=me + "Title"),
        label("Line", line, (90, 4), (560, 54), 38, color="#fff3b0"),
        pic("Back", (60, -70), (500, 52), "art/ui/bar_back.svg"),
        pic("Fill", (60, -70), (500, 52), "art/ui/bar_fill.svg", nid=me + "Fill", fillMethod=1, fillAmount=0),
        label("Count", "0/0", (60, -68), (460, 56), 44, nid=me + "Count"),
        pic("Done", (370, -70), (90, 90), "art/menu/badge.svg", nid=me + "Done", active=False),
        node("Locked", (0, 0), (900, 300), nid=me + "Lock", active=False, children=[
            pic("Shade", (0, 0), (880, 280), "art/menu/shade.svg"),
            pic("Lock", (370, 60), (110, 110), "art/menu/lock.svg")]),
    ]
    comp = {"type": "ModeButton", "mode": mode, "levelText": {"id": me + "Count"}, "progressImg": {"id": me + "Fill"},
            "completeMark": {"id": me + "Done"}, "lockMark": {"id": me + "Lock"}}
    return node(f"Mode {title}", (0, y), (900, 300), [image(f"art/menu/{art}.svg", raycast=True), comp]
                + press([act(me, "PlayNow")]), kids, nid=me)


def challenge_menu():
    cards = [mode_card(m, a, t, l, i, s, 300 - 340 * k) for k, (m, a, t, l, i, s) in enumerate(MODES)]
    column = node("Column", (0, -60), (1000, 1420), children=[plate("CHALLENGES", None)] + cards)
    comp = {"type": "ChallengeButtonManager", "buttons": [{"id": f"menuMode{m[0]}"} for m in MODES]}
    return {"name": "Challenge Menu", "id": "menuChallenge", "active": False, "components": [full(), comp],
            "children": [column]}


def premium_offer():
    """The premium chapter offer, built like the app's message popups."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_app_popups as pop
    me = {"id": "premiumOffer"}
    comp = {"type": "NotiBuyChapter", "welcomeChapterTxt": {"id": "premiumWelcome"},
            "nextChapter": {"id": "premiumNext"}, "watchTxt": {"id": "premiumWatch"}, "buyTxt": {"id": "premiumBuy"},
            "countDownText": {"id": "premiumCountdown"}}
    kids = [pop.title("PREMIUM"),
            pop.label("Welcome", "", (780, 80), (0, 170), 54, color=INK, nid="premiumWelcome"),
            pop.label("Next", "", (780, 70), (0, 95), 46, color=INK, nid="premiumNext"),
            pic("Crown", (-250, 5), (110, 88), "art/menu/crown.svg"),
            pop.label("Opens In", "OPENS BY ITSELF IN", (420, 50), (60, 30), 34, color=INK),
            pop.label("Countdown", "", (420, 80), (60, -25), 64, color=INK, nid="premiumCountdown"),
            pop.button("Watch", (-200, -215), (380, 150), "art/ui/btn_pill_green.svg", "", [pop.act(me, "OnClickWatch")],
                       font=40, text_id="premiumWatch"),
            pop.button("Buy", (200, -215), (380, 150), "art/ui/btn_pill_orange.svg", "OPEN ALL CHAPTERS",
                       [pop.act(me, "OnClickBuy")], font=40, text_id="premiumBuy"),
            pop.button("Close", (385, 300), (120, 120), "art/ui/btn_round_orange.svg", None, [pop.act(me, "Deactive")],
                       icon="art/app/icon_close.svg")]
    return pop.popup("Premium Offer", "premiumOffer", [comp], kids)


def offline_reward():
    """The house ad shown when no rewarded video is there; closable once its time is up."""
    import make_app_popups as pop
    me = {"id": "offlineReward"}
    ads = [node(f"Ad {k + 1}", (0, 40), (720, 300), nid=f"offlineAd{k + 1}", active=k == 0, children=[
        pic("Picture", (0, 40), (600, 250), f"art/menu/preview_{c:02d}.svg"),
        pop.label("Line", line, (720, 60), (0, -130), 44, color=INK)])
        for k, (c, line) in enumerate(((3, "New chapters every week!"), (7, "Cut, roll, strike: keep going!")))]
    kids = [pop.title("A WORD FROM US"), *ads,
            pop.label("Count", "", (200, 90), (0, -235), 72, color=INK, nid="offlineCount"),
            pop.button("Close", (385, 300), (120, 120), "art/ui/btn_round_orange.svg", None,
                       [pop.act(me, "OnClickCloseBtn")], nid="offlineClose", icon="art/app/icon_close.svg")]
    close = kids[-1]
    close["components"].insert(2, {"type": "Button", "interactable": False})
    comp = {"type": "AdsOffLineController", "time": 5, "countDownText": {"id": "offlineCount"},
            "closeButton": {"id": "offlineClose"}, "xImage": {"id": "offlineClose"},
            "objs": [{"id": "offlineAd1"}, {"id": "offlineAd2"}]}
    panel = pop.popup("Offline Reward", "offlineReward", [comp], kids)
    return panel


def main():
    premium = {"name": "Premium", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 41}],
               "children": [premium_offer(), offline_reward()]}
    with open(os.path.join(os.path.dirname(OUT), "ui_premium.json"), "w") as f:
        f.write("// The premium chapter offer over every screen. Written by tools/make_menu_ui.py.\n"
                + json.dumps(premium, indent=1, ensure_ascii=False) + "\n")
    root = {"name": "Menus", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5, "fitHeight": True,
                                             "sortingOrder": 6}],
            "children": [chapter_menu(), level_menu(), challenge_menu()]}
    head = ("// The chapter menu (17 chapters, six a page, with the Normal totals) and the level menu\n"
            "// of a chapter (twelve level tiles, its totals, paging), and the home screen's challenge\n"
            "// menu (a card per mode with its progress and lock). Art: tools/make_menu_art.py.\n"
            "// Written by tools/make_menu_ui.py: change that and run it again.\n")
    with open(OUT, "w") as f:
        f.write(head + json.dumps(root, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
