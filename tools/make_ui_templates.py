#!/usr/bin/env python3
"""Writes the HUD and the pause, settings, button-position, achievement and map panels (assets/templates/)."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "templates")
UI = "sprites/ui.json#"
# In the order of the language list: zh en jp kor fra spa ru pt de it pl.
LANGUAGES = ["中文", "English", "日本語", "한국어", "Français", "Español", "Русский", "Português", "Deutsch", "Italiano",
             "Polski"]
COLORS = {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.75, 0.88, 1, 1], "pressedColor": [0.6, 0.6, 0.7, 1],
          "selectedColor": [1, 0.8, 0.35, 1], "disabledColor": [0.5, 0.5, 0.5, 0.6], "fadeDuration": 0.08}


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def rect(amin, amax, pivot, size, pos):
    return {"type": "RectTransform", "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot,
                                                 "sizeDelta": size, "anchoredPosition": pos}}


def at(anchor, size, pos, pivot=None):
    return rect(anchor, anchor, pivot or anchor, size, pos)


STRETCH = rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])
# A toggle's tick sits inside its box, so the box's tint shows which control holds the selection
# while the toggle is on.
CHECK_INSET = rect([0, 0], [1, 1], [0.5, 0.5], [-28, -28], [0, 0])


def node(name, oid, comps, children=(), active=True):
    n = {"name": name, "id": oid, "layer": 5, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color=None, **extra):
    f = {}
    if sprite:
        f["sprite"] = UI + sprite
    if color:
        f["color"] = color
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size=32, align="MiddleCenter", color=None, wrap=False):
    f = {"text": value, "fontSize": size, "alignment": align, "wrap": wrap}
    if color:
        f["color"] = color
    return {"type": "Text", "fields": f}


def loc(path):
    return {"type": "LocalizationText", "fields": {"path": path}}


def label(ids, name, r, value, size=32, align="MiddleCenter", color=None, path=None, oid=None):
    comps = [r, text(value, size, align, color)]
    if path:
        comps.append(loc(path))
    return node(name, oid or ids(), comps)


def bar(ids, name, sprite, value, extra=(), children=(), active=True, oid=None, interactable=False):
    """A 0..1 slider with a fill; no handle. `extra` components go on the slider's object."""
    sid, fill_area, fill = oid or ids(), ids(), ids()
    comps = [STRETCH, {"type": "Slider", "fields": {"value": value, "minValue": 0, "maxValue": 1,
                                                     "interactable": interactable, "transition": "None",
                                                     "fillRect": fill}}] + list(extra)
    fill_node = node("Fill Area", fill_area, [rect([0, 0], [1, 1], [0.5, 0.5], [-12, -12], [0, 0])], [
        node("Fill", fill, [rect([0, 0], [0, 1], [0, 0.5], [0, 0], [0, 0]), image(sprite, type="Sliced")])])
    return node(name, sid, comps, [fill_node] + list(children), active), sid


def button_colors(**extra):
    f = {"colors": COLORS}
    f.update(extra)
    return {"type": "Button", "fields": f}


def write(name, root, labels=("UIPanel",)):
    doc = {"labels": list(labels), "root": root} if labels else {"root": root}
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- HUD

def hud():
    ids = Ids()
    root_id = ids()
    top_left = [0, 1]

    # Avatar pair: the worn form large, the other small beside it.
    # A tap on the portrait switches between the hero's own form and the held one: the button
    # publishes the same bus message as the switch key (Input/Avatar: topic 1, event 16).
    main_img, sub_img, avatar_id = ids(), ids(), ids()
    avatar = node("Avatar", avatar_id, [at(top_left, [170, 170], [30, -30]), {"type": "UIBindAvatar", "fields": {
        "imageMain": main_img, "imageSub": sub_img}},
        button_colors(navigation={"mode": "None"}, onClick=[
            {"target": avatar_id, "type": "MsgSendController", "method": "SendMsg"}]),
        {"type": "MsgSendController", "fields": {"msgTopic": 1, "msgEvent": 16}}], [
        node("Frame", ids(), [STRETCH, image("ui_avatar_frame_0")], [
            node("Main", main_img, [rect([0, 0], [1, 1], [0.5, 0.5], [-36, -36], [0, 0]),
                                    image("ui_avatar_hero_0", preserveAspect=True)])]),
        # The other form's picture carries its frame, so both go while no form is held.
        node("Sub", sub_img, [at([1, 0], [62, 62], [31, -1], [1, 0]), image("ui_avatar_hero_0", preserveAspect=True)], [
            node("SubFrame", ids(), [rect([0, 0], [1, 1], [0.5, 0.5], [18, 18], [0, 0]), image("ui_avatar_frame_1")])]),
    ])

    def stat_bar(name, fill_sprite, trail_color, y, binding, start_text, start_value):
        frame = ids()
        main_id, trail_id, text_id = ids(), ids(), ids()
        trail, _ = bar(ids, name + "Cache", "ui_bar_progress_0", start_value, oid=trail_id, extra=[
            {"type": "UIBindSliderCache", "fields": {"bindSlider": main_id, "slider": trail_id, "duration": 1}}])
        # the trailing bar's fill takes the trail colour
        trail["children"][0]["children"][0]["components"][1]["fields"]["color"] = trail_color
        main, _ = bar(ids, name + "Bar", fill_sprite, start_value, oid=main_id, extra=[{"type": binding}], children=[
            label(ids, "Text", STRETCH, start_text, 26, color=[1, 1, 1, 1], oid=text_id)])
        return node(name, frame, [at(top_left, [460, 44], [220, y]), image("ui_bar_frame_0", type="Sliced")],
                    [trail, main])

    hp = stat_bar("HP", "ui_bar_hp_0", [1, 0.95, 0.8, 0.9], -48, "UIBindHP", "30/30", 1)
    exp = stat_bar("Exp", "ui_bar_exp_0", [0.85, 0.95, 1, 0.8], -100, "UIBindExp", "0/500", 0)

    level = node("Level", ids(), [at(top_left, [200, 40], [220, -140])], [
        label(ids, "Title", at([0, 0.5], [90, 44], [0, 0], [0, 0.5]), "Level", 26, "MiddleLeft",
              [0.85, 0.87, 0.95, 1], "UI/Level"),
        node("Value", ids(), [at([0, 0.5], [100, 44], [95, 0], [0, 0.5]), text("1", 30, "MiddleLeft"),
                              {"type": "UIBindLevel"}]),
    ])
    money = node("Money", ids(), [at(top_left, [200, 40], [480, -140])], [
        node("Coin", ids(), [at([0, 0.5], [40, 40], [0, 0], [0, 0.5]), image("ui_icon_coin_0")]),
        node("Value", ids(), [at([0, 0.5], [170, 44], [50, 0], [0, 0.5]),
                              text("0", 30, "MiddleLeft", [1, 0.86, 0.4, 1]), {"type": "UIBindMoney"}]),
    ])

    prop_ids = {k: ids() for k in ("attack", "coolTime", "recoverHpRate", "criticalRate", "criticalDamage")}
    titles = {"attack": "Attack", "coolTime": "CoolDown", "recoverHpRate": "Recover", "criticalRate": "CritRate",
              "criticalDamage": "CritDamage"}
    starts = {"attack": "0", "coolTime": "0", "recoverHpRate": "0%", "criticalRate": "5%", "criticalDamage": "30%"}
    rows = []
    for i, key in enumerate(prop_ids):
        y = -i * 32
        rows.append(label(ids, titles[key], at([0, 1], [170, 30], [0, y], [0, 1]), titles[key], 22, "MiddleLeft",
                          [0.7, 0.74, 0.85, 1], "UI/" + titles[key]))
        rows.append(node(key, prop_ids[key], [at([0, 1], [100, 30], [175, y], [0, 1]),
                                              text(starts[key], 22, "MiddleLeft")]))
    # Low on the left, above the stick: under the portrait it would hide what lies near the
    # top-left of the view, such as Home's portal.
    prop = node("Property", ids(), [at([0, 0], [280, 160], [30, 420]),
                                    {"type": "UIBindProperty", "fields": prop_ids}], rows)

    wave_text = ids()
    wave = node("WaveTime", wave_text, [at([0.5, 1], [240, 80], [0, -20], [0.5, 1]),
                                        text("", 64, color=[1, 0.92, 0.7, 1]),
                                        {"type": "UIBindGeneratorLastTime", "fields": {"text": wave_text}}])

    boss_name, boss_hp = ids(), ids()
    boss_bar, boss_bar_id = bar(ids, "BossBar", "ui_bar_boss_0", 1, active=False, children=[
        label(ids, "BossName", at([0.5, 1], [700, 44], [0, 6], [0.5, 0]), "", 30, color=[1, 0.8, 0.75, 1],
              oid=boss_name),
        label(ids, "HP", STRETCH, "", 24, oid=boss_hp)])
    boss = node("BossStatus", ids(), [at([0.5, 1], [760, 40], [0, -160], [0.5, 1]),
                                       {"type": "UIBindBossStatus", "fields": {
                                           "slider": boss_bar_id, "bossName": boss_name, "HP": boss_hp}}], [
        node("Frame", ids(), [STRETCH], [boss_bar])])
    # the boss bar's frame shows only with the bar: the frame image sits on the slider object
    boss_bar["components"].insert(1, image("ui_bar_frame_0", type="Sliced"))

    # When the boss falls (the bus message Boss/Hide, topic 4 and event 12, which also hides its
    # bar) a banner stretches open where the bar was and stays until the hero leaves the level.
    cleared_id = ids()
    cleared = node("Cleared", cleared_id, [at([0.5, 1], [560, 90], [0, -150], [0.5, 1]),
                                           image("ui_panel_0", type="Sliced", pixelsPerUnitMultiplier=1.5),
                                           {"type": "UIScaleEffect", "fields": {"seconds": 0.2}}], [
        label(ids, "Text", STRETCH, "Level cleared!", 44, color=[1, 0.92, 0.7, 1], path="Notice/LevelCleared")],
        active=False)
    boss_cleared = {"type": "MsgListenController", "fields": {"msgTopic": 4, "msgEvent": 12, "action": [
        {"target": cleared_id, "type": "UIScaleEffect", "method": "open"}]}}

    row_id = ids()
    quest_row = node("QuestRow", row_id, [at([0, 1], [440, 44], [0, 0], [0, 1]),
                                          image("ui_panel_0", [1, 1, 1, 0.55], type="Sliced",
                                                pixelsPerUnitMultiplier=2.5)], [
        label(ids, "Text", rect([0, 0], [1, 1], [0.5, 0.5], [-24, 0], [0, 0]), "", 22, "MiddleLeft")],
        active=False)
    quests = node("Quests", ids(), [at([1, 1], [460, 420], [-150, -30], [1, 1])], [
        label(ids, "Title", at([0, 1], [440, 40], [0, 0], [0, 1]), "Quests", 28, "MiddleLeft",
              [1, 0.92, 0.7, 1], "UI/Quests"),
        node("QuestList", ids(), [rect([0, 0], [1, 1], [0.5, 1], [0, -48], [0, -48]),
                                  {"type": "VerticalLayoutGroup", "fields": {"spacing": 6, "childForceExpand": False}},
                                  {"type": "UIBindQuestWaitList", "fields": {"questTemplate": row_id}}], [quest_row]),
    ])

    pause = node("PauseButton", ids(), [at([1, 1], [96, 96], [-30, -30], [1, 1]),
                                        image("ui_button_normal_0", type="Sliced", pixelsPerUnitMultiplier=1.5),
                                        button_colors(navigation={"mode": "None"}), {"type": "UIEventAction", "fields": {
                                            "uiActionType": "Open", "UIType": "APanel"}}], [
        label(ids, "Text", STRETCH, "II", 44)])

    knob = ids()
    joystick = node("Joystick", ids(), [at([0, 0], [300, 300], [90, 90], [0, 0]),
                                        image("ui_joystick_base_0", [1, 1, 1, 0.8]),
                                        {"type": "OnScreenStick", "fields": {
                                            "controlPath": "<Gamepad>/leftStick", "movementRange": 110,
                                            "handle": knob}},
                                        {"type": "ScreenPointerReciver"}], [
        node("Knob", knob, [at([0.5, 0.5], [130, 130], [0, 0]), image("ui_joystick_knob_0")])])

    # Skill buttons: slot 0..2 the hero's skills, 3 the held channel, 4 the lock-on.
    paths = ["<Gamepad>/buttonNorth", "<Gamepad>/buttonEast", "<Gamepad>/rightShoulder",
             "<Gamepad>/rightTrigger", "<Gamepad>/leftShoulder"]
    icons = ["ui_icon_slash_0", "ui_icon_bolt_0", "ui_icon_dash_0", "ui_icon_channel_0", "ui_icon_lockon_0"]
    places = [(-40, 40, 190), (-250, 40, 150), (-40, 250, 150), (-250, 230, 130), (-420, 40, 120)]
    buttons = []
    for slot in range(5):
        x, y, size = places[slot]
        icon, cool, mark = ids(), ids(), ids()
        fields = {"_image": icon, "_coolTimeImage": cool, "actorName": "Player"}
        children = [
            node("Icon", icon, [rect([0, 0], [1, 1], [0.5, 0.5], [-size * 0.3, -size * 0.3], [0, 0]),
                                image(icons[slot], preserveAspect=True)]),
            node("CoolTime", cool, [STRETCH, image("ui_skill_cooldown_0", [0, 0, 0, 0.6], type="Filled",
                                                   fillMethod="Radial360", fillOrigin=2, fillAmount=0,
                                                   fillClockwise=False)]),
        ]
        if slot >= 3:
            fields["_activeMark"] = mark
            children.append(node("ActiveMark", mark, [rect([0, 0], [1, 1], [0.5, 0.5], [16, 16], [0, 0]),
                                                      image("ui_lockon_mark_0")]))
        button_id = ids()
        comps = [at([1, 0], [size, size], [x, y], [1, 0]), image("ui_skill_frame_0"),
                 {"type": "OnScreenButton", "fields": {"controlPath": paths[slot]}},
                 {"type": "UISkillButton", "fields": fields}]
        if slot == 0:
            # Held, the slash button presses itself again every 0.2 s: with the slash's 0.35 s
            # cool-down the hero keeps slashing about every 0.4 s while a finger stays on it.
            press = lambda m: [{"target": button_id, "type": "LongPressDetector", "method": m}]
            comps[2] = {"type": "MyOnScreenButton", "fields": {"m_ControlPath": paths[slot]}}
            comps += [{"type": "LongPressDetector", "fields": {"timeRequired": 0.2}},
                      {"type": "EventTrigger", "fields": {"triggers": [
                          {"eventID": "PointerDown", "callback": press("PressDown")},
                          {"eventID": "PointerUp", "callback": press("PressUp")}]}}]
        buttons.append(node("SkillButton_%d" % slot, button_id, comps, children))
    group_id = ids()
    skills = node("SkillButtons", group_id, [STRETCH], buttons)
    action = node("ActionButton", ids(), [at([1, 0], [120, 120], [-60, 470], [1, 0]), image("ui_skill_frame_0"),
                                          {"type": "OnScreenButton", "fields": {"controlPath": "<Gamepad>/buttonSouth"}},
                                          {"type": "UIButtonInteract"}],
                  [node("Icon", ids(), [rect([0, 0], [1, 1], [0.5, 0.5], [-40, -40], [0, 0]),
                                        image("ui_icon_action_0", preserveAspect=True)])])

    # The map opens only in the levels: by this button or the "Map" key (M, the pad's Select).
    # Like the pause button it takes no arrow-key selection, so a panel's selection cannot fall onto it.
    map_button = node("MapButton", ids(), [at([1, 1], [96, 96], [-30, -140], [1, 1]),
                                           image("ui_button_normal_0", type="Sliced", pixelsPerUnitMultiplier=1.5),
                                           button_colors(navigation={"mode": "None"}), {"type": "UIEventAction", "fields": {
                                               "uiActionType": "Open", "UIType": "MapMenu"}},
                                           {"type": "PanelHotkey", "fields": {"actionName": "Map", "type": "MapMenu"}},
                                           {"type": "UIShowHideByScene", "fields": {
                                               "showSceneNames": ["LevelSelect", "Level1", "Level2", "Level3"],
                                               "contentName": False, "isShow": True}}], [
        label(ids, "Text", STRETCH, "Map", 26, path="UI/Map")])

    root = node("HUD", root_id, [STRETCH, {"type": "SkillButtonOffsetController", "fields": {
        "maxOffset": 200, "skillButton": group_id}}, {"type": "PauseMenuKey"}, boss_cleared],
        [avatar, hp, exp, level, money, prop, wave, boss, cleared, quests, joystick, skills, action, pause, map_button])
    write("HUD", root, labels=None)


# ---------------------------------------------------------------- panels

def panel_root(name, ids, window_size, children):
    return node(name, ids(), [STRETCH, image(color=[0.02, 0.02, 0.05, 0.6]),
                              {"type": "UIBase", "fields": {"uIPauseType": "Hide", "isCache": False}},
                              {"type": "CanvasGroup"}], [
        node("Window", ids(), [at([0.5, 0.5], window_size, [0, 0]),
                               image("ui_panel_0", type="Sliced", pixelsPerUnitMultiplier=0.8),
                               {"type": "UIPopEffect"}, {"type": "UIDefaultSelect", "fields": {"selectChildFirst": True}}],
             children)])


def text_button(ids, name, r, path, value, on_click=None, extra=()):
    f = {"colors": COLORS}
    if on_click:
        f["onClick"] = on_click
    return node(name, ids(), [r, image("ui_button_normal_0", type="Sliced", pixelsPerUnitMultiplier=1.5),
                              {"type": "Button", "fields": f}] + list(extra), [
        label(ids, "Text", STRETCH, value, 32, path=path)])


# Escape (and the pad's Start or B) presses a panel's cancel button.
CANCEL = {"type": "UICancelButton"}


def close_button(ids, y, width=360):
    return text_button(ids, "Back", at([0.5, 0], [width, 80], [0, y], [0.5, 0]), "UI/Back", "Back",
                       extra=[{"type": "PanelController", "fields": {"type": "Empty", "isClose": True}}, CANCEL])


def volume_slider(ids, name, y, mixer_id, method, x=130, width=520):
    oid, sid, fill, handle_area, handle = ids(), ids(), ids(), ids(), ids()
    f = {"value": -4, "minValue": -40, "maxValue": 10, "fillRect": fill, "handleRect": handle, "colors": COLORS,
         "onValueChanged": [{"target": mixer_id, "type": "AudioMixerController", "method": method, "dynamic": True}]}
    # the mixer controller holds any component: its reference names the slider itself
    return node(name, oid, [at([0.5, 1], [width, 40], [x, y], [0.5, 1]),
                            image("ui_slider_bar_0", type="Sliced", pixelsPerUnitMultiplier=1.5),
                            {"type": "Slider", "id": sid, "fields": f}], [
        node("Fill Area", ids(), [rect([0, 0], [1, 1], [0.5, 0.5], [-20, -16], [0, 0])], [
            node("Fill", fill, [rect([0, 0], [0, 1], [0, 0.5], [0, 0], [0, 0]),
                                image("ui_slider_fill_0", type="Sliced", pixelsPerUnitMultiplier=1.5)])]),
        node("Handle Area", handle_area, [rect([0, 0], [1, 1], [0.5, 0.5], [-20, 0], [0, 0])], [
            node("Handle", handle, [rect([0, 0], [0, 1], [0.5, 0.5], [40, 20], [0, 0]), image("ui_slider_knob_0")])]),
    ]), sid


def row_label(ids, name, y, path, value):
    return label(ids, name, at([0.5, 1], [340, 48], [-300, y + 4], [0.5, 1]), value, 30, "MiddleLeft",
                 [0.85, 0.87, 0.95, 1], path)


def setting_menu():
    ids = Ids()
    mixer_id = ids()
    children = [label(ids, "Title", at([0.5, 1], [900, 80], [0, -30], [0.5, 1]), "Settings", 54,
                      color=[1, 0.92, 0.7, 1], path="UI/Settings")]
    sliders = {}
    for i, (name, path, method, value) in enumerate([("BGM", "UI/Music", "setBGM", "Music"),
                                                     ("Ambient", "UI/Ambient", "setAmbient", "Ambience"),
                                                     ("Effect", "UI/Effect", "setEffect", "Sound Effects")]):
        y = -140 - i * 80
        children.append(row_label(ids, name + "Label", y, path, value))
        s, sid = volume_slider(ids, name, y, mixer_id, method)
        sliders[name] = sid
        children.append(s)
    check = ids()
    y = -380
    children.append(row_label(ids, "AutoLockLabel", y, "UI/AutoLock", "Auto Re-target"))
    children.append(node("AutoLock", ids(), [at([0.5, 1], [64, 64], [-70, y + 8], [0.5, 1]), image("ui_toggle_off_0"),
                                             {"type": "Toggle", "fields": {"isOn": True, "graphic": check,
                                                                           "colors": COLORS}},
                                             {"type": "UIBindAutoLock"}], [
        node("Check", check, [CHECK_INSET, image("ui_toggle_on_0")])]))
    y = -460
    caption = ids()
    children.append(row_label(ids, "LanguageLabel", y, "UI/Language", "Language"))
    children.append(node("Language", ids(), [at([0.5, 1], [520, 64], [130, y + 8], [0.5, 1]),
                                             image("ui_button_normal_0", type="Sliced", pixelsPerUnitMultiplier=1.5),
                                             {"type": "Dropdown", "fields": {"captionText": caption, "value": 0, "options": LANGUAGES,
                                                                             "itemHeight": 56, "colors": COLORS}},
                                             {"type": "LanguageDropDown"}], [
        node("Label", caption, [rect([0, 0], [1, 1], [0.5, 0.5], [-40, 0], [-10, 0]), text("中文", 30, "MiddleLeft")]),
        node("Arrow", ids(), [at([1, 0.5], [40, 40], [-14, 0], [1, 0.5]), image("ui_arrow_0")])]))
    children.append(text_button(ids, "SkillButtonOffset", at([0.5, 1], [560, 80], [0, -560], [0.5, 1]),
                                "UI/SkillButtonOffset", "Skill Button Position",
                                extra=[{"type": "UIEventAction", "fields": {"uiActionType": "Open",
                                                                            "UIType": "SettingSkillButtonPanel"}}]))
    children.append(close_button(ids, 40))
    root = panel_root("SettingMenu", ids, [1100, 800], children)
    root["components"] += [{"type": "AudioMixerController", "fields": {
        "mixer": "audio/mixer.json", "sliderBgm": sliders["BGM"], "sliderAmbient": sliders["Ambient"],
        "sliderEffect": sliders["Effect"]}}, {"type": "UISettingAutoSave"}]
    # the mixer controller's id is the root's
    root["id"] = mixer_id
    write("SettingMenu", root)


def pause_menu():
    """APanel, the pause menu of play: the game's way on (resume, save, the save slots, the
    button-position setting, back to the title) on the left, and on the right the same settings
    as the title's settings panel (language, the three volumes, auto re-target), read and written
    through the same components and stored when the menu closes."""
    ids = Ids()
    root_id = ids()
    left_x, right_label_x, right_x = -400, 110, 510
    children = [label(ids, "Title", at([0.5, 1], [900, 80], [0, -30], [0.5, 1]), "Paused", 54,
                      color=[1, 0.92, 0.7, 1], path="UI/Paused")]

    def left_button(name, y, path, value, extra=(), on_click=None):
        return text_button(ids, name, at([0.5, 1], [560, 80], [left_x, y], [0.5, 1]), path, value,
                           on_click=on_click, extra=extra)

    save_id = ids()
    save = left_button("Save", -240, "UI/Save", "Save", on_click=[
        {"target": save_id, "type": "UISaveNotice", "method": "Save"}])
    save["components"].append({"type": "UISaveNotice", "id": save_id, "fields": {
        "slot": 0, "savedText": "Notice/Saved", "failedText": "Notice/SaveFailed"}})
    # The way-on buttons slide in from the left one after another, the lowest first, as the menu
    # opens (0.35 s in all, on the real clock, so also while the game stands still).
    children.append(node("Actions", ids(), [STRETCH, {"type": "BtnEffectMoveShow", "fields": {
        "startOffset": [-80, 0, 0], "moveSeconds": 0.07, "fadeSeconds": 0.07, "autoRunShowHide": True}}], [
        left_button("Continue", -140, "UI/Resume", "Resume",
                    extra=[{"type": "PanelController", "fields": {"type": "Empty", "isClose": True}}, CANCEL]),
        save,
        left_button("SaveGame", -340, "UI/SaveSlots", "Save slots",
                    extra=[{"type": "UIEventAction", "fields": {"uiActionType": "Open", "UIType": "SaveMenu"}}]),
        left_button("SkillButtonPosition", -440, "UI/SkillButtonOffset", "Skill Button Position",
                    extra=[{"type": "UIEventAction", "fields": {"uiActionType": "Open",
                                                                "UIType": "SettingSkillButtonPanel"}}]),
        left_button("BackToTitle", -540, "UI/BackToMenu", "Back to Title",
                    extra=[{"type": "BackStartMenu", "fields": {"sceneName": "Start"}}]),
    ]))

    def right_label(name, y, path, value):
        return label(ids, name, at([0.5, 1], [360, 48], [right_label_x, y + 4], [0.5, 1]), value, 30, "MiddleLeft",
                     [0.85, 0.87, 0.95, 1], path)

    # the language first: its list opens downwards with room for all eleven
    y = -140
    caption = ids()
    children.append(right_label("LanguageLabel", y, "UI/Language", "Language"))
    children.append(node("Language", ids(), [at([0.5, 1], [380, 64], [right_x, y + 8], [0.5, 1]),
                                             image("ui_button_normal_0", type="Sliced", pixelsPerUnitMultiplier=1.5),
                                             {"type": "Dropdown", "fields": {"captionText": caption, "value": 0,
                                                                             "options": LANGUAGES, "itemHeight": 56,
                                                                             "colors": COLORS}},
                                             {"type": "LanguageDropDown"}], [
        node("Label", caption, [rect([0, 0], [1, 1], [0.5, 0.5], [-40, 0], [-10, 0]), text("中文", 30, "MiddleLeft")]),
        node("Arrow", ids(), [at([1, 0.5], [40, 40], [-14, 0], [1, 0.5]), image("ui_arrow_0")])]))
    sliders = {}
    for i, (name, path, method, value) in enumerate([("BGM", "UI/Music", "setBGM", "Music"),
                                                     ("Ambient", "UI/Ambient", "setAmbient", "Ambience"),
                                                     ("Effect", "UI/Effect", "setEffect", "Sound Effects")]):
        y = -240 - i * 90
        children.append(right_label(name + "Label", y, path, value))
        sl, sid = volume_slider(ids, name, y, root_id, method, x=right_x, width=380)
        sliders[name] = sid
        children.append(sl)
    check = ids()
    y = -520
    children.append(right_label("AutoLockLabel", y, "UI/AutoLock", "Auto Re-target"))
    children.append(node("AutoLock", ids(), [at([0.5, 1], [64, 64], [right_x, y + 8], [0.5, 1]),
                                             image("ui_toggle_off_0"),
                                             {"type": "Toggle", "fields": {"isOn": True, "graphic": check,
                                                                           "colors": COLORS}},
                                             {"type": "UIBindAutoLock"}], [
        node("Check", check, [CHECK_INSET, image("ui_toggle_on_0")])]))
    children.append(label(ids, "Hint", at([0.5, 0], [1300, 40], [0, 30], [0.5, 0]), "", 24,
                          color=[0.6, 0.63, 0.72, 1], path="UI/MenuKeys"))
    root = node("APanel", root_id, [STRETCH, image(color=[0.02, 0.02, 0.05, 0.6]),
                                    {"type": "UIBase", "fields": {"uIPauseType": "Gray", "isCache": False}},
                                    {"type": "CanvasGroup"},
                                    {"type": "AudioMixerController", "fields": {
                                        "mixer": "audio/mixer.json", "sliderBgm": sliders["BGM"],
                                        "sliderAmbient": sliders["Ambient"], "sliderEffect": sliders["Effect"]}},
                                    {"type": "UISettingAutoSave"}], [
        node("Window", ids(), [at([0.5, 0.5], [1500, 720], [0, 0]),
                               image("ui_panel_0", type="Sliced", pixelsPerUnitMultiplier=0.8),
                               {"type": "UIPopEffect"}, {"type": "UIDefaultSelect", "fields": {"selectChildFirst": True}}],
             children)])
    write("APanel", root)


def setting_skill_button_panel():
    ids = Ids()
    setter = ids()
    call = lambda m: [{"target": setter, "type": "UISettingSkillButton", "method": m}]
    arrows = []
    # 110 apart from the centre: the 96-unit buttons keep a gap at their corners.
    for name, pos, glyph in [("Up", [0, 110], "↑"), ("Down", [0, -110], "↓"), ("Left", [-110, 0], "←"),
                             ("Right", [110, 0], "→")]:
        arrows.append(node(name, ids(), [at([0.5, 0.5], [96, 96], pos), image("ui_button_normal_0", type="Sliced",
                                                                            pixelsPerUnitMultiplier=1.5),
                                         {"type": "Button", "fields": {"colors": COLORS, "onClick": call(name)}}], [
            label(ids, "Arrow", STRETCH, glyph, 52)]))
    offset_text = ids()
    children = [
        label(ids, "Title", at([0.5, 1], [800, 80], [0, -30], [0.5, 1]), "Skill Button Position", 48,
              color=[1, 0.92, 0.7, 1], path="UI/SkillButtonOffset"),
        node("Arrows", ids(), [at([0.5, 0.5], [300, 300], [0, 10])], arrows),
        # the saved offset in numbers: in the title no buttons move, so this shows the change
        node("Offset", offset_text, [at([0.5, 0.5], [200, 60], [260, 10]), text("0, 0", 34, color=[0.85, 0.87, 0.95, 1]),
                                     {"type": "UISkillButtonOffsetText", "fields": {"text": offset_text}}]),
        text_button(ids, "Reset", at([0.5, 0], [360, 80], [-200, 40], [0.5, 0]), "UI/ResetOffset", "Reset Position",
                    on_click=call("Reset")),
        text_button(ids, "Back", at([0.5, 0], [360, 80], [200, 40], [0.5, 0]), "UI/Back", "Back",
                    extra=[{"type": "PanelController", "fields": {"type": "Empty", "isClose": True}}, CANCEL]),
    ]
    root = panel_root("SettingSkillButtonPanel", ids, [900, 620], children)
    # see-through backdrop, so the buttons can be watched while they move
    root["components"][1]["fields"]["color"] = [0.02, 0.02, 0.05, 0.15]
    root["components"] += [{"type": "UISettingSkillButton", "fields": {"step": 10}}, {"type": "UISettingAutoSave"}]
    root["id"] = setter
    write("SettingSkillButtonPanel", root)


def achievement_panel():
    ids = Ids()
    dead = ids()
    children = [
        label(ids, "Title", at([0.5, 1], [800, 80], [0, -30], [0.5, 1]), "Achievements", 54,
              color=[1, 0.92, 0.7, 1], path="UI/Achievements"),
        label(ids, "DeathCountLabel", at([0.5, 1], [340, 56], [-190, -140], [0.5, 1]), "Deaths", 34, "MiddleRight",
              [0.85, 0.87, 0.95, 1], "UI/DeathCount"),
        node("DeathCount", dead, [at([0.5, 1], [200, 56], [130, -140], [0.5, 1]), text("0", 40, "MiddleLeft"),
                                  {"type": "UIBindDeadCount"}]),
        label(ids, "EndingsLabel", at([0.5, 1], [600, 50], [0, -220], [0.5, 1]), "Endings", 32,
              color=[0.85, 0.87, 0.95, 1], path="UI/Endings"),
    ]
    for i in range(2):
        pic, txt = ids(), ids()
        children.append(node("StoryEnd%d" % (i + 1), ids(), [at([0.5, 1], [300, 300], [-170 + i * 340, -290], [0.5, 1]),
                                                             {"type": "UIBindStoryEnd", "fields": {
                                                                 "image": pic, "storyEndIndex": i, "text": txt}}], [
            node("Picture", pic, [at([0.5, 1], [288, 192], [0, 0], [0.5, 1]),
                                  {"type": "Image", "fields": {"sprite": "sprites/pictures.json#End%d" % (i + 1)}}]),
            label(ids, "Name", at([0.5, 0], [300, 80], [0, 0], [0.5, 0]), "???", 28, oid=txt, color=[1, 1, 1, 1])]))
    children.append(close_button(ids, 40))
    write("AchievementPanel", panel_root("AchievementPanel", ids, [900, 760], children))


def map_menu():
    """The map view: the map camera draws over the level while this panel is open (UIMapReset)."""
    ids = Ids()
    root = node("MapMenu", ids(), [STRETCH, {"type": "UIBase", "fields": {"uIPauseType": "Hide", "isCache": False}},
                                   {"type": "CanvasGroup"},
                                   {"type": "UIMapReset", "fields": {"mapCamera": "templates/MapCamera.json"}},
                                   {"type": "UIDefaultSelect", "fields": {"selectChildFirst": True}}], [
        # a drag anywhere on the map pans the map camera (published as Input/MapDrag, event 13)
        node("DragArea", ids(), [STRETCH, image(color=[0, 0, 0, 0]),
                                 {"type": "ScreenPointerReciver", "fields": {"_eventDrag": 13, "hasUp": False}}]),
        label(ids, "Title", at([0.5, 1], [600, 80], [0, -30], [0.5, 1]), "Map", 54, color=[1, 0.92, 0.7, 1],
              path="UI/Map"),
        close_button(ids, 40),
    ])
    write("MapMenu", root)


if __name__ == "__main__":
    hud()
    pause_menu()
    setting_menu()
    setting_skill_button_panel()
    achievement_panel()
    map_menu()
