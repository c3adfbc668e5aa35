/*
 * Fills the question screen with one entry per option and passes the chosen one to
 * NPCDialogCatalog by its English text.
 */
#include "menu/NPCQuestion.h"

#include "menu/NPCDialogCatalog.h"
#include "content/TranslationMgr.h"
#include "core/Settings.h"

void NPCQuestion::Init(const std::string& t, const std::vector<NodeOption>& options, Player* p) {
    title = t;
    item.clear();
    itemEnglish.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        const NodeOption& o = options[i];
        item.emplace_back(static_cast<int>(i), o.text[TranslationMgr::LANGUAGE_ENGLISH],
                          o.text[TranslationMgr::Clamp(Locale::language)], p);
        // Kept in step with item, so the selected index finds the untranslated text that
        // QuestionSelect compares.
        itemEnglish.push_back(o.text[TranslationMgr::LANGUAGE_ENGLISH]);
    }
    selected = 0;
}

void NPCQuestion::Select(Player* p) {
    if (selected >= 0 && selected < static_cast<int>(itemEnglish.size()))
        NPCDialogCatalog::QuestionSelect(p, itemEnglish[selected]);
}
