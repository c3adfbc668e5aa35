/*
 * Lets a player build a message by picking a letter on a wheel and then one of that letter's
 * words, and asks for confirmation before finishing or giving up. SelectedUpdate switches between
 * the two modes and passes key and mouse actions to the step methods, while SelectedDraw paints
 * with the same geometry helpers that the pointer tests use. The two are tied by drawScale, which
 * drawing stores and a later update reads. message[0] is the text in progress and message[1] the
 * copy it fades from. Init comes first, as it prepares the letters and legend texts; the confirm
 * screens get their texts from OpenConfirm and end in SPECIAL_DONE or back at the composer.
 */
#include "menu/WriteMessage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "core/Trig.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Input.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {
// Gives an empty string while no dialog catalog is loaded, so the texts come out blank instead of
// a null catalog being read.
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }

// Brings an angle into one positive turn. fmod keeps the sign of its input, so -1 stays -1 and
// needs a full turn added, giving about 5.28.
float Wrap(float a) {
    a = std::fmod(a, Trig::TWO_PI);
    return a < 0 ? a + Trig::TWO_PI : a;
}

// The wrapped difference b - a in (-pi, pi].
float WrappedDiff(float a, float b) {
    // From 6.0 to 0.2 the plain difference is -5.8; adding a turn gives about 0.48, the short way
    // forward across zero.
    float d = std::fmod(b - a, Trig::TWO_PI);
    if (d > Trig::PI) d -= Trig::TWO_PI;
    if (d <= -Trig::PI) d += Trig::TWO_PI;
    return d;
}

// The stick as it is held now, in screen directions (y down). It is read
// without the per-axis dead zone of the menu keys: that one shrinks a full
// push between the axes (toward the letter at 60 degrees, say) below the 0.9
// the wheel asks for, and only the four letters on the axes could be chosen.
Vector2 WheelStick(const Player& p) {
    // An empty vector reads as a centred stick, so a window without focus or a pad taken by a
    // co-op player cannot steer the wheel.
    if (!GameStateManager::activeFocus) return {};
    // The player's pad index may lie outside the range of pads, so it is clamped before it is
    // used.
    const int pad = std::clamp(p.gamepadIdx, 0, GamePad::MaxPads - 1);
    if (GameStateManager::IsGamepadUsedByCoopPlayer(p.ID, pad)) return {};
    const Vector2 l = GamePad::GetState(pad, GamePadDeadZone::None).ThumbSticks.Left;
    return Vector2{l.X, -l.Y};
}

// The pointer belongs to the main player alone; other players' composers ignore it. A null player
// is allowed and gives false.
bool MainMouse(const Player* p) {
    return p && MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx &&
           Settings::mouseControl == Settings::MOUSE_CONTROL_ON;
}
}  // namespace

// ---- WriteMessage ------------------------------------------------------------

void WriteMessage::Init() {
    // Starts an empty message but keeps selLetter from the previous use. The clamp has to follow
    // RuneMessage::Init because it depends on the size of the letter list; with an empty list it
    // yields 0.
    message[0].Clear();
    message[1].Clear();
    messageFrame = 0;
    RuneMessage::Init();
    wordMap.clear();
    wordMapValid = false;
    mode = MODE_ALPHABET;
    selLetter = std::clamp(selLetter, 0, std::max(0, static_cast<int>(RuneMessage::letters.size()) - 1));
    dictionaryAlpha = 0;
    // A negative angle means that nothing points at the wheel: LetterWeight then gives 0 and no
    // direction mark is drawn.
    gamePadAngle = -1;
    grammaticallyCorrect = false;
    title = Loc(LocStrings::STR_COMPOSE_MESSAGE);
    const std::string x = Utf8::Encode(Text::CHAR_X), a = Utf8::Encode(Text::CHAR_A), b = Utf8::Encode(Text::CHAR_B),
                      y = Utf8::Encode(Text::CHAR_Y);
    strs[X_DEL] = x + " " + Loc(LocStrings::STR_DELETE);
    strs[A_SELECT] = a + " " + Loc(LocStrings::STR_SELECT);
    strs[B_CANCEL] = b + " " + Loc(LocStrings::STR_CANCEL);
    strs[Y_FINISH] = y + " " + Loc(LocStrings::STR_FINISH);
}

// wordMap turns a row of the columns into an index into the letter's page, keeping the first of
// several words with the same localized text. Texts A, B, A, C give {0, 1, 3}, so row 2 is word 3.
// The map counts as valid even when the letter has no page, which leaves it empty.
void WriteMessage::UpdateWordMap() {
    wordMap.clear();
    wordMapValid = true;
    if (selLetter < 0 || selLetter >= static_cast<int>(RuneMessage::words.size())) return;
    std::set<std::string> taken;
    const auto& page = RuneMessage::words[static_cast<size_t>(selLetter)];
    for (size_t i = 0; i < page.size(); ++i)
        if (taken.insert(page[i].locText).second) wordMap.push_back(static_cast<int>(i));
}

// The count is tested first, so the index of the last word is at least 1 when EndsSentence is
// asked.
bool WriteMessage::IsGrammatical() const {
    const RuneMessage& m = message[0];
    return m.messageCurrentWord >= 2 && m.EndsSentence(m.messageCurrentWord - 1);
}

// With keyboard input and mouse control off there is nothing to point with, so SelectedUpdate
// steps through the letters by key and turns the wheel instead.
bool WriteMessage::KeyboardOnly(const Player* p) const {
    return p && PlayerMgr::IsMouseKeyboardActive(p->ID) && Settings::mouseControl == Settings::MOUSE_CONTROL_OFF;
}

// Called on every update while the stick or pointer rests on a letter. The early return keeps the
// sound from repeating and the word map from being rebuilt each time.
void WriteMessage::SetLetter(int letter) {
    if (letter == selLetter) return;
    selLetter = letter;
    wordMapValid = false;
    Sound::PlaySelect();
}

// A full message keeps the wheel open, though the confirm sound still plays. The selected row
// returns to 0 because the old one may belong to another letter's list.
void WriteMessage::AcceptLetter() {
    if (message[0].messageCurrentWord < RuneMessage::TOTAL_MESSAGE_WORDS) {
        if (!wordMapValid) UpdateWordMap();
        mode = MODE_DICTIONARY;
        selected = 0;
    }
    Sound::PlayConfirm();
}

// Removes the last word. The copy has to be taken before the count drops, since it is what
// SelectedDraw fades out while messageFrame runs from 1 to 0. On an empty message only the sound
// plays.
void WriteMessage::DeleteWord() {
    RuneMessage& m = message[0];
    if (m.messageCurrentWord > 0) {
        message[1].CopyFrom(m);
        m.messageCurrentWord--;
        m.messageStr[static_cast<size_t>(m.messageCurrentWord)].clear();
        messageFrame = 1;
    }
    Sound::PlayCancel();
}

// An ungrammatical message is not refused; it leads to the warning screen, whose first choice
// still writes it.
void WriteMessage::Finish() {
    Sound::PlayConfirm();
    grammaticallyCorrect = IsGrammatical();
    OpenConfirm(grammaticallyCorrect ? DialogMenuMgr::LEVEL_ACCEPT_MESSAGE
                                     : DialogMenuMgr::LEVEL_ACCEPT_GRAMMATICALLY_INCORRECT_MESSAGE);
}

// Build runs before the transition so the screen has its title, lines and buttons when it appears,
// with the first button selected. A level that is not a MessageConfirm is opened without this
// step.
void WriteMessage::OpenConfirm(int level) {
    if (!mgr) return;
    if (auto* c = dynamic_cast<MessageConfirm*>(mgr->Level(level))) c->Build();
    mgr->DoLevelTrans(level);
}

// Appends the selected word. The mode goes back to the wheel before the checks, so a full message
// or an empty word list returns there too, with the message unchanged.
void WriteMessage::AcceptWord() {
    RuneMessage& m = message[0];
    Sound::PlayAccept();
    mode = MODE_ALPHABET;
    if (m.messageCurrentWord >= RuneMessage::TOTAL_MESSAGE_WORDS) return;
    if (selected < 0 || selected >= static_cast<int>(wordMap.size())) return;
    // The previous state must be saved before the new word is stored, or both sides of the fade
    // would show the same text.
    message[1].CopyFrom(m);
    const size_t n = static_cast<size_t>(m.messageCurrentWord);
    m.messageLetter[n] = selLetter;
    // Stores the index into the letter's page, not the row on screen; the two differ once
    // UpdateWordMap has skipped a duplicate.
    m.messageWord[n] = wordMap[static_cast<size_t>(selected)];
    m.messageStr[n].clear();
    m.messageCurrentWord++;
    messageFrame = 1;
}

// Rows fill a column from top to bottom, so a sideways step changes the index by 13 and a vertical
// one by 1. With 30 words, index 15 is column 1, row 2: left gives 2, right gives 28, and right
// again stays because 41 is past the end. Up and down stop at the column's ends instead of running
// into the next one. The sound plays even if nothing moved.
void WriteMessage::MoveInColumns(int dx, int dy) {
    const int n = static_cast<int>(wordMap.size());
    if (dx < 0 && selected - DICTIONARY_ROWS >= 0) selected -= DICTIONARY_ROWS;
    if (dx > 0 && selected + DICTIONARY_ROWS < n) selected += DICTIONARY_ROWS;
    if (dy < 0 && selected % DICTIONARY_ROWS > 0) selected--;
    if (dy > 0 && selected % DICTIONARY_ROWS < DICTIONARY_ROWS - 1 && selected + 1 < n) selected++;
    Sound::PlaySelect();
}

void WriteMessage::SelectedUpdate(Player* p) {
    if (!p || !mgr || !mgr->active) return;
    const float rt = GameClock::realTime;
    const int count = std::max(1, static_cast<int>(RuneMessage::letters.size()));
    // Runs the fade from the old message to the new one at twice real time, whichever mode is
    // active.
    messageFrame = std::max(0.0f, messageFrame - 2 * rt);
    const bool keyboardOnly = KeyboardOnly(p);
    // In keyboard use the wheel turns until the selected letter stands at angle 0, to the right of
    // the centre. With 24 letters, letter 6 has a base angle of a quarter turn and the target is
    // minus a quarter turn. For stick and pointer the target is 0, so the letters keep fixed
    // directions.
    const float target = keyboardOnly ? -Trig::TWO_PI * selLetter / count : 0;
    // Covers part of the remaining way on each update, along the shorter side, so stepping from
    // the last letter to the first does not spin the whole wheel back.
    alphabetRotate = Wrap(alphabetRotate + WrappedDiff(alphabetRotate, target) * rt * 5);
    // Choices wait until the composer is the current level and no transition is running; the fades
    // and the wheel's turn go on regardless.
    const bool ready = mgr->curLev == DialogMenuMgr::LEVEL_WRITE_MESSAGE && mgr->transMode == DialogMenuMgr::TRANS_NONE;
    // The pointer is read here, where the click is seen: a click lasts one
    // update, and when the loop catches up with two updates before a draw
    // the draw never sees it. The places come from the last draw's scale.
    const bool mouse = MainMouse(p) && mgr->curLev == DialogMenuMgr::LEVEL_WRITE_MESSAGE && drawScale > 0;
    // Set only when the pointer is over a letter or a word, so a click elsewhere accepts nothing.
    bool click = false;

    if (mode == MODE_ALPHABET) {
        dictionaryAlpha = std::max(0.0f, dictionaryAlpha - 6 * rt);
        if (keyboardOnly) {
            if (ready && p->keyDown) SetLetter((selLetter + 1) % count);
            // Adding count before the subtraction keeps the remainder from going negative: from
            // letter 0 of 24 it is 23 % 24, the last letter.
            if (ready && p->keyUp) SetLetter((selLetter + count - 1) % count);
        } else {
            gamePadVec = WheelStick(*p);
            p->keyUpHoldFrame = p->keyDownHoldFrame = 0;
            if (std::sqrt(gamePadVec.X * gamePadVec.X + gamePadVec.Y * gamePadVec.Y) > 0.9f) {
                gamePadAngle = Trig::GetAngle(gamePadVec, Vector2{0, 0});
                drawGamePadAngle = gamePadAngle;
            } else if (!MainMouse(p)) {
                // Letting go of the stick ends the steering but leaves the selected letter. With
                // the mouse in use the last direction stays instead.
                gamePadAngle = -1;
            }
            if (mouse) {
                // The pointer inside the square around the wheel steers it.
                const Vector2 centre = WheelCentre(p, drawScale), m = MouseMgr::mLoc;
                // The exact centre is left out because it has no direction. Coming after the
                // stick, the pointer wins when both steer.
                if (std::fabs(m.X - centre.X) < 180 * drawScale && std::fabs(m.Y - centre.Y) < 180 * drawScale &&
                    (m.X != centre.X || m.Y != centre.Y))
                    gamePadAngle = drawGamePadAngle = Trig::GetAngle(m, centre);
            }
            // A weight above 0.35 means the letter lies within 0.13 radians of the direction, as 1
            // - 5 * 0.13 is 0.35. Between letters that are further apart nothing passes and the
            // selection stays.
            if (gamePadAngle >= 0 && ready)
                for (int i = 0; i < count; ++i)
                    if (LetterWeight(i) > 0.35f) SetLetter(i);
            if (mouse && ready)
                for (int i = 0; i < count; ++i) {
                    // Being right over a letter's box selects it and is what lets a click count;
                    // steering from elsewhere in the square only selects.
                    const Vector2 at = LetterLoc(i, p, drawScale);
                    if (std::fabs(MouseMgr::mLoc.X - at.X) < 28 * drawScale &&
                        std::fabs(MouseMgr::mLoc.Y - at.Y) < 24 * drawScale) {
                        SetLetter(i);
                        click = MouseMgr::isClick;
                    }
                }
        }
        if (ready) {
            // One action at most is taken per update, with accepting before deleting, finishing
            // and cancelling.
            if (p->keyAccept || click) AcceptLetter();
            else if (p->keyXInfo) DeleteWord();
            // The legend names the right button for the finish.
            else if (p->keyYToggle || (mouse && MouseMgr::isRightClick)) Finish();
            else if (p->keyBCancel) {
                Sound::PlayCancel();
                OpenConfirm(DialogMenuMgr::LEVEL_CANCEL_MESSAGE);
            }
        }
    } else {
        if (!wordMapValid) UpdateWordMap();
        dictionaryAlpha = std::min(1.0f, dictionaryAlpha + 6 * rt);
        if (mouse && ready) {
            // Hovering a word selects it; a click takes it.
            const float colW = COLUMN_WIDTH * (0.65f + 0.35f * dictionaryAlpha) * drawScale;
            // The column width here must match the one in WordLoc, or the pointer would hit other
            // words than those drawn. Rows are 29 units apart and each reacts within 14 of its
            // line, so no two rows overlap.
            for (int k = 0; k < static_cast<int>(wordMap.size()); ++k) {
                const Vector2 at = WordLoc(k, p, drawScale);
                if (MouseMgr::mLoc.X >= at.X && MouseMgr::mLoc.X < at.X + colW &&
                    std::fabs(MouseMgr::mLoc.Y - at.Y) < 14 * drawScale) {
                    selected = k;
                    click = MouseMgr::isClick;
                }
            }
        }
        if (ready) {
            if (p->keyLeft) MoveInColumns(-1, 0);
            else if (p->keyRight) MoveInColumns(1, 0);
            else if (p->keyUp) MoveInColumns(0, -1);
            else if (p->keyDown) MoveInColumns(0, 1);
            // Tested apart from the movement keys, so a move and an accept in the same update take
            // the word moved to. Cancelling wins over accepting and only goes back to the wheel,
            // leaving the message as it is.
            if (p->keyBCancel) {
                mode = MODE_ALPHABET;
                Sound::PlayCancel();
            } else if (p->keyAccept || click) {
                AcceptWord();
            }
        }
    }
    // A letter change above clears the map; rebuilding it now gives the next draw the rows of the
    // current letter, which also show while the columns fade out.
    if (!wordMapValid) UpdateWordMap();
}

// A panel of 1000 by 620 units centred on the screen before the co-op adjustment: at 1280 by 720
// and scale 1 its corner is at (140, 50).
Rectangle WriteMessage::Box(Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    return CoopAdjustRect(Rectangle{static_cast<int>(s.X / 2 - 500 * scale), static_cast<int>(s.Y / 2 - 310 * scale),
                                    static_cast<int>(1000 * scale), static_cast<int>(620 * scale)},
                          p, 0);
}

// The stick mark, the letters and the pointer tests take their centre from here, so moving it
// moves them together.
Vector2 WriteMessage::WheelCentre(Player* p, float scale) const {
    const Rectangle box = Box(p, scale);
    return Vector2{box.X + 200 * scale, box.Y + 380 * scale};
}

// Screen y points down, so angle 0 is to the right and rising letter indices run clockwise.
float WriteMessage::LetterAngle(int i) const {
    const int count = std::max(1, static_cast<int>(RuneMessage::letters.size()));
    return Wrap(Trig::TWO_PI * i / count + alphabetRotate);
}

Vector2 WriteMessage::LetterLoc(int i, Player* p, float scale) const {
    const Vector2 centre = WheelCentre(p, scale);
    const float ang = LetterAngle(i);
    return Vector2{centre.X + std::cos(ang) * 150 * scale, centre.Y + std::sin(ang) * 150 * scale};
}

Vector2 WriteMessage::WordLoc(int k, Player* p, float scale) const {
    // Three columns of a word (squeezed to 108) and its runes fit the panel's right part.
    const Rectangle box = Box(p, scale);
    // Columns spread from 65% to full pitch as the dictionary fades in, 123.5 to 190 units. Fully
    // shown at scale 1, entry 15 is column 1, row 2, and lies 590 right of and 270 below the
    // panel's corner.
    const float colW = COLUMN_WIDTH * (0.65f + 0.35f * dictionaryAlpha) * scale;
    return Vector2{box.X + 400 * scale + colW * (k / DICTIONARY_ROWS),
                   box.Y + 232 * scale + 29 * scale * (k % DICTIONARY_ROWS) - 20 * scale};
}

float WriteMessage::LetterWeight(int i) const {
    if (gamePadAngle < 0) return 0;
    // The shorter way round between the letter and the pointer.
    const float d = WrappedDiff(gamePadAngle, LetterAngle(i));
    // A direction of 6.2 and a letter at 0.05 are about 0.133 apart across zero, which gives a
    // weight of about 0.33; from 0.2 radians on it is 0.
    return std::max(0.0f, 1 - 5 * std::fabs(d));
}

void WriteMessage::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    if (a <= 0) return;
    // Kept for SelectedUpdate, which has no scale of its own. It is 0 until the first visible
    // draw, and the mouse is ignored until then.
    drawScale = scale;
    const Rectangle box = Box(p, scale);
    InterfaceRender::DrawRect(box, a, 0);
    // The message band: the title faint behind the words.
    Rectangle band{box.X, box.Y, box.Width, static_cast<int>(190 * scale)};
    InterfaceRender::DrawRect(band, 0.5f * a, 1);
    std::string t = title;
    // The title shows at half strength only while the message is empty; one word is enough to
    // bring its alpha to 0.
    Text::DrawText(t, Vector2{box.X + box.Width / 2.0f, box.Y + 100 * scale}, Color{1, 1, 1, 0.5f * a * (1 - std::min(1, message[0].messageCurrentWord))},
                   0.8f * scale, Text::ALIGN_CENTER);
    // One line for a short message, two for a long one.
    if (messageFrame > 0)
        message[1].Draw(p, band, message[1].messageCurrentWord > 4 ? 2 : 1, a, messageFrame, scale);
    // The two alphas add up to 1, so the new text comes in as fast as the previous one goes out.
    message[0].Draw(p, band, message[0].messageCurrentWord > 4 ? 2 : 1, a, 1 - messageFrame, scale);

    // The legend in the bottom left corner, clear of the word columns, and
    // of the wheel's lowest letters (centred under the wheel, the cancel
    // line ran into the letter standing at the bottom).
    const float ly = box.Y + box.Height - 40 * scale;
    const float lx = box.X + 24 * scale;
    // Deleting and finishing work only on the wheel, so the word columns do not offer them.
    std::string legend = mode == MODE_ALPHABET ? strs[A_SELECT] + "  " + strs[X_DEL] + "  " + strs[Y_FINISH]
                                               : strs[A_SELECT];
    Text::DrawText(legend, Vector2{lx, ly}, Color{1, 1, 1, a}, 0.45f * scale, Text::ALIGN_LEFT, PlayerMgr::ProfileOf(p),
                   Text::REPLACE_ICONS_MENU);
    std::string cancel = strs[B_CANCEL];
    Text::DrawText(cancel, Vector2{lx, ly - 32 * scale}, Color{1, 1, 1, a}, 0.45f * scale, Text::ALIGN_LEFT,
                   PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);

    // The letter wheel: each letter stands in the direction (of the stick or
    // the pointer) that selects it.
    const int count = static_cast<int>(RuneMessage::letters.size());
    const Vector2 centre = WheelCentre(p, scale);
    if (gamePadAngle >= 0) {
        // The mark sits at radius 100, inside the letters' 150, and so does not cover them.
        const Vector2 mark{centre.X + std::cos(drawGamePadAngle) * 100 * scale, centre.Y + std::sin(drawGamePadAngle) * 100 * scale};
        InterfaceRender::DrawRect(Vector2{mark.X - 6 * scale, mark.Y - 6 * scale}, Vector2{12 * scale, 12 * scale}, a, 4);
    }
    for (int i = 0; i < count; ++i) {
        const Vector2 at = LetterLoc(i, p, scale);
        const float weight = gamePadAngle >= 0 ? LetterWeight(i) : 0.0f;
        const bool sel = i == selLetter;
        // The selected letter is at full brightness whatever its weight; the others brighten from
        // 0.6 as the direction nears them.
        const float g = sel ? 1.0f : 0.6f + 0.4f * weight;
        std::string label = RuneMessage::letters[static_cast<size_t>(i)];
        if (sel) InterfaceRender::DrawRect(Rectangle{static_cast<int>(at.X - 30 * scale), static_cast<int>(at.Y - 24 * scale),
                                                     static_cast<int>(60 * scale), static_cast<int>(48 * scale)},
                                           0.6f * a, 1);
        Text::DrawText(label, at, Color{g, g, g, a}, (0.6f + 0.2f * weight) * scale, Text::ALIGN_CENTER);
    }

    // The word columns.
    if (dictionaryAlpha > 0 && selLetter >= 0 && selLetter < static_cast<int>(RuneMessage::words.size())) {
        const auto& page = RuneMessage::words[static_cast<size_t>(selLetter)];
        for (int k = 0; k < static_cast<int>(wordMap.size()); ++k) {
            const int wi = wordMap[static_cast<size_t>(k)];
            // The map is rebuilt by the update, not here, so each index is checked against the
            // page before use.
            if (wi < 0 || wi >= static_cast<int>(page.size())) continue;
            const DictionaryWord& w = page[static_cast<size_t>(wi)];
            const Vector2 at = WordLoc(k, p, scale);
            // While the columns fade out on the wheel no word is highlighted.
            const bool sel = k == selected && mode == MODE_DICTIONARY;
            const float g = sel ? 1.0f : 0.55f;
            std::string text = w.fLocText;
            Text::DrawText(text, at, Color{g, g, g, dictionaryAlpha * a}, 0.45f * scale, Text::ALIGN_LEFT, 108 * scale);
            // The runes appear in the second half of the fade: at 0.75 they have half of the final
            // alpha.
            if (dictionaryAlpha > 0.5f)
                Text::DrawRunes(w.engText, Vector2{at.X + 114 * scale, at.Y}, Color{g, g, g, (dictionaryAlpha - 0.5f) * 2 * a},
                                0.25f * scale, Text::ALIGN_LEFT);
        }
    }
}

// ---- MessageConfirm ------------------------------------------------------------

MessageConfirm::MessageConfirm(int k) : kind(k) {
    // The composer is set as the parent to show. Unlike WriteMessage, this class leaves
    // hijackUpdate unset and overrides Select and Cancel instead of reading keys itself.
    horizontalButtons = true;
    hijackDraw = true;
    showParent = DialogMenuMgr::LEVEL_WRITE_MESSAGE;
}

// The same object is opened again and again, so the old buttons and lines are cleared first. The
// button that goes ahead must stay at index 0, because Select goes by the index and not by the
// label.
void MessageConfirm::Build() {
    item.clear();
    lines.clear();
    title = Loc(kind == KIND_CANCEL ? LocStrings::STR_CANCEL_MESSAGE : LocStrings::STR_WRITE_MESSAGE);
    if (kind == KIND_GRAMMAR) {
        lines = WordWrap::Wrap(Loc(LocStrings::STR_AN_IMPROPERLY_PUNCTUATED), 40);
        item.emplace_back(0, Loc(LocStrings::STR_CONTINUE), nullptr);
        item.emplace_back(1, Loc(LocStrings::STR_EDIT), nullptr);
    } else {
        item.emplace_back(0, Loc(LocStrings::STR_YES), nullptr);
        item.emplace_back(1, Loc(LocStrings::STR_NO), nullptr);
    }
    selected = 0;
}

// Without a character only the transition takes place; without the composer the animation plays
// and the held image is left alone.
void MessageConfirm::Write(DialogMenuMgr* mgr, Player* p) {
    WriteMessage* w = mgr ? mgr->Get<WriteMessage>(DialogMenuMgr::LEVEL_WRITE_MESSAGE) : nullptr;
    if (Character* c = p ? p->GetCharacter() : nullptr) {
        c->anim.SetAnimation("bottle");
        if (w) c->draw.heldConsumableImage = w->icon;
    }
    if (mgr) mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
}

// The first button ends the composer: directly when giving up, through Write for the accept and
// grammar screens. Any other button goes back to editing. mgr must be set here and in Cancel.
void MessageConfirm::Select(Player* p) {
    if (selected == 0) {
        if (kind == KIND_CANCEL) mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
        else Write(mgr, p);
        return;
    }
    Cancel(p);
}

void MessageConfirm::Cancel(Player* p) {
    (void)p;
    // Nothing in the composer is reset here, so the words chosen so far are not cleared by this
    // step.
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_WRITE_MESSAGE);
}

void MessageConfirm::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    if (a <= 0) return;
    const Vector2 s = ScrollManager::screenSize;
    const bool grammar = kind == KIND_GRAMMAR;
    // The warning needs the larger box for its wrapped text; the other kinds have only a title and
    // two buttons.
    const float w = (grammar ? 480 : 260) * scale, h = (grammar ? 260 : 108) * scale;
    Rectangle box = CoopAdjustRect(Rectangle{static_cast<int>(s.X / 2 - w / 2), static_cast<int>(s.Y / 2 - h / 2),
                                             static_cast<int>(w), static_cast<int>(h)},
                                   p, 0);
    InterfaceRender::DrawRect(box, a, 0);
    const float cx = box.X + box.Width / 2.0f;
    std::string t = title;
    Text::DrawText(t, Vector2{cx, box.Y + 30 * scale}, Color{1, 1, 1, a}, 0.6f * scale, Text::ALIGN_CENTER);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        // Lines start 90 units down and are 28 apart, so the fourth is at 174 and a fifth, at 202,
        // would crowd the buttons at 212.
        Text::DrawText(l, Vector2{cx, box.Y + (90 + 28.0f * i) * scale}, Color{0.9f, 0.9f, 0.9f, a}, 0.5f * scale,
                       Text::ALIGN_CENTER);
    }
    const float cy = box.Y + (grammar ? 212 : 72) * scale;
    for (size_t i = 0; i < item.size(); ++i) {
        std::string label = item[i].Shown();
        const float g = static_cast<int>(i) == selected ? 1.0f : 0.5f;
        // Placement is made for two buttons, 60 units either side of the middle, or 96 on the
        // wider warning. A third would land on top of the second.
        Text::DrawText(label, Vector2{cx + (i == 0 ? -60.0f : 60.0f) * scale * (grammar ? 1.6f : 1), cy},
                       Color{g, g, g, a}, 0.6f * scale, Text::ALIGN_CENTER);
    }
}
