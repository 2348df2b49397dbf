// The game's texts in its 13 languages: every table looked up in each language with the English fall-back, the
// language a player sees from the stored choice and the device, the options' labels and the reset countdown.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/draw_geometry.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "platform/text_shaping.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"
#include "presentation/level_flow_link.h"
#include "presentation/options_window.h"
#include "presentation/reset_progress_script.h"
#include "store/save_control.h"
#include "support/test_support.h"

namespace sf {
namespace {

using LM = LanguageManager;

class Languages : public ::testing::Test {
 protected:
  Languages() {
    dir = test::FreshTestDir();
    world.storage() = Storage(dir, dir);
    ProgressSettings settings;
    settings.saveVersion = "test";
    settings.lastLevelId = 78;
    store = world.CreateNode("SaveControl")->AddComponent<SaveControl>(settings);
    store->Load();
  }
  ~Languages() override {
    std::filesystem::remove_all(dir);
  }
  // No choice stored, the device in a language (and locale code).
  void Device(SystemLanguage language, const std::string& code) {
    store->languageChosen = -1;
    world.device().language = language;
    world.device().localeCode = code;
  }

  test::QuietLog quiet;
  std::filesystem::path dir;
  World world;
  SaveControl* store = nullptr;
};

TEST_F(Languages, EveryTableSpeaksEachLanguageAndFallsBackToEnglish) {
  struct Row {
    int id;
    const char* endingEnd;
    const char* reset;
    const char* year;  // the year line of year 11
    const char* thanks;
  };
  // Arabic is kept shaped; its year line puts the shaped suffix after the number.
  const std::string ar = "ar:";
  const Row rows[] = {
      {0, "THE END", "Reset progress", "YEAR  11", "Thank you for your time!"},
      {1, "FINE", "Resetta progresso", "ANNO 11", "Grazie per il tempo dedicato!"},
      {2, "EL FIN", "Restablecer progreso", "AÑO 11", "¡Gracias por tu tiempo!"},
      {3, "DAS ENDE", "Fortschritt zurücksetzen", "JAHR 11", "Vielen Dank für Ihre Zeit!"},
      {4, "KONIEC", "Resetuj postęp", "ROK  11", "Dziękujemy za granie!"},  // no suffix of its own: English's
      {5, "LA FIN", "Réinitialiser le progrès", "ANNÉE 11", "Merci de nous avoir consacré votre temps !"},
      {6, "O FIM", "Repor progresso", "ANO 11", "Obrigado pela atenção!"},
      {7, "конец", "Сбросить прогресс", "ГОД 11-Й", "Спасибо за ваше время!"},
      {8, "ar:النهاية", "ar:إعادة ضبط التقدم", "", "ar:شكرا لك لتخصيص وقت لنا!"},
      {9, "समाप्त", "प्रगति रीसेट करें", "वर्ष 11", "आपके समय के लिए धन्\u200Dयवाद!"},
      {10, "结束", "重置进度", "第 11年", "感谢你抽出时间！"},
      {11, "끝", "진행 상황 재설정", "11년차", "시간을 내 주셔서 감사합니다!"},
      {12, "終わり", "進行状況をリセットする", "11年目", "ご協力ありがとうございました！"},
  };
  auto expected = [&](const char* text) {
    const std::string s = text;
    return s.rfind(ar, 0) == 0 ? ShapeArabic(s.substr(ar.size())) : s;
  };
  world.device().language = SystemLanguage::Japanese;  // a stored choice wins over the device
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    store->languageChosen = r.id;
    EXPECT_EQ(LM::getUserLanguage(), LM::LANGUAGE_IDS[static_cast<size_t>(r.id)]);
    EXPECT_EQ(LM::getUserLanguageId(), r.id);
    EXPECT_EQ(LM::GetTranslated(LM::endingEnd()), expected(r.endingEnd));
    EXPECT_EQ(LM::GetTranslated(LM::RESET_PROGRESS()), expected(r.reset));
    EXPECT_EQ(LM::GetTranslated(LM::END_SCREEN_1ST_LINE()), expected(r.thanks));
    if (r.id == 8) EXPECT_EQ(LM::YearLine("11"), "11" + ShapeArabic(" السنة"));
    else EXPECT_EQ(LM::YearLine("11"), r.year);
    Text label;
    LM::SetTranslated(label, LM::OSRUwork());
    EXPECT_EQ(label.rightToLeft, r.id == 8);
    EXPECT_FALSE(LM::shouldUseArial(LM::OSRUwork()));
  }
  // The tables hold Arabic shaped (joined presentation forms, nothing left to shape).
  store->languageChosen = 8;
  for (const auto* table : {&LM::endingEnd(), &LM::RESET_PROGRESS(), &LM::VEXAwork(), &LM::TOLIMwork(),
                            &LM::DRAVIKwork(), &LM::OSRUwork(), &LM::YEAR_SUFFIX(), &LM::END_SCREEN_1ST_LINE(),
                            &LM::END_SCREEN_2ND_LINE(), &LM::QUIT_QUESTION(), &LM::QUIT_YES(), &LM::QUIT_NO(),
                            &LM::SAVE_FAILED()}) {
    EXPECT_TRUE(table->count(LM::ENGLISH));
    EXPECT_FALSE(NeedsArabicShaping(LM::GetTranslated(*table)));
    EXPECT_EQ(ScriptOfText(LM::GetTranslated(*table)), Script::Arabic);
  }
  // A language fixed for the run outranks the player's choice.
  world.device().SetLocale("hi");
  world.device().languageFixed = true;
  EXPECT_EQ(LM::GetTranslated(LM::endingEnd()), "समाप्त");
}

TEST_F(Languages, TheStoredChoiceWinsOverTheDeviceAndHindiIsFoundByItsLocaleCode) {
  struct Case {
    const char* locale;  // as the device reports it
    int stored;
    int id;              // getUserLanguageId
    const char* reset;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", -1, 3, "Fortschritt zurücksetzen"},
      {"nl_NL", -1, -1, "Reset progress"},  // a language the game does not have
      {"hi_IN", -1, 9, "प्रगति रीसेट करें"},       // the device enumeration has no Hindi; the locale code tells
      {"sw_KE", -1, -1, "Reset progress"},  // unknown, and not Hindi
      {"zh_CN", -1, 10, "重置进度"},          // simplified Chinese: the Chinese texts, and their id
      {"zh_TW", -1, -1, "Reset progress"},  // traditional Chinese: none
      {"ja_JP", 4, 4, "Resetuj postęp"},    // a stored choice wins
      {"ja_JP", 13, 12, "進行状況をリセットする"},   // a stored id the game has not: the device's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    world.device().SetLocale(c.locale);
    store->languageChosen = c.stored;
    EXPECT_EQ(LM::getUserLanguageId(), c.id);
    EXPECT_EQ(LM::GetTranslated(LM::RESET_PROGRESS()), c.reset);
  }
  // The locale a device reports, read the way the platform enumerates languages.
  struct Locale {
    const char* locale;
    SystemLanguage language;
    const char* code;
  };
  for (const Locale& l : {Locale{"pt_BR.UTF-8", SystemLanguage::Portuguese, "pt"},
                          Locale{"zh-Hans", SystemLanguage::ChineseSimplified, "zh"},
                          Locale{"zh_HK", SystemLanguage::ChineseTraditional, "zh"},
                          Locale{"zh", SystemLanguage::Chinese, "zh"},
                          Locale{"nb_NO", SystemLanguage::Norwegian, "nb"},
                          Locale{"hi", SystemLanguage::Unknown, "hi"}}) {
    world.device().SetLocale(l.locale);
    EXPECT_EQ(world.device().language, l.language) << l.locale;
    EXPECT_EQ(world.device().localeCode, l.code) << l.locale;
  }
}

// A level flow that only counts the resets it is asked for.
class CountingFlow : public Behaviour, public LevelFlowLink {
 public:
  void Awake() override { LevelFlowLink::Claim(this); }
  void OnDestroy() override { LevelFlowLink::Release(this); }
  int CurrentLevel() const override { return 0; }
  void ContinueWithLevel(int) override {}
  void ResetProgress() override { ++resets; }
  int resets = 0;
};

TEST_F(Languages, TheOptionsShowTheirLabelsInThePlayersLanguageAndTheResetCountsDown) {
  Device(SystemLanguage::German, "de");
  Node* window = world.CreateNode("OptionsWindow");
  OptionsWindow* options = window->AddComponent<OptionsWindow>();
  Ref<Node>* holders[] = {&options->ResetButton, &options->VexaText, &options->TolimText, &options->DravikText,
                          &options->OsruText};
  for (Ref<Node>* h : holders) {
    Node* n = world.CreateNode("Holder", window);
    world.CreateNode("Label", n)->AddComponent<Text>();
    *h = n;
  }
  auto label = [](const Ref<Node>& h) { return h->GetComponentInChildren<Text>()->text(); };
  world.Step(1.0f / 60);  // the labels are filled before the window's first frame
  EXPECT_EQ(label(options->ResetButton), "Fortschritt zurücksetzen");
  EXPECT_EQ(label(options->OsruText), "Spieldesign, künstlerische Leitung, Sounds");
  options->VexaText->SetLocalPosition({90, 0, 0});  // where the options window puts it
  store->languageChosen = 8;
  options->UpdateStrings();
  EXPECT_EQ(label(options->VexaText), ShapeArabic("فنان البكسل"));
  const Text* role = options->VexaText->GetComponentInChildren<Text>();
  EXPECT_TRUE(role->rightToLeft);
  EXPECT_EQ(LineAlign(role->align, role->rightToLeft), TextAlign::Right) << "right-aligned, as its script reads";
  EXPECT_LT(options->VexaText->localPosition().x, 0) << "mirrored: the role to the left of the name";
  store->languageChosen = 0;
  options->UpdateStrings();
  EXPECT_EQ(LineAlign(role->align, role->rightToLeft), TextAlign::Left);
  EXPECT_GT(options->VexaText->localPosition().x, 0);

  // The reset button: 3, 2, 1, then a reset; a pause of more than 1.5 s starts the count again.
  store->languageChosen = 0;
  CountingFlow* flow = world.CreateNode("Flow")->AddComponent<CountingFlow>();
  Node* button = world.CreateNode("ResetButton");
  Text* text = button->AddComponent<Text>();
  ResetProgressScript* reset = button->AddComponent<ResetProgressScript>();
  reset->buttonText = text;
  reset->OnEnable();
  auto wait = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.Step(1.0f / 60);
  };
  EXPECT_EQ(text->text(), "Reset progress");
  reset->ResetProgress();
  EXPECT_EQ(text->text(), "Tap 3 more times to reset");
  wait(2);
  EXPECT_EQ(text->text(), "Reset progress");
  reset->ResetProgress();
  EXPECT_EQ(text->text(), "Tap 3 more times to reset") << "the count started again";
  for (const char* shown : {"Tap 2 more times to reset", "Tap once more to reset"}) {
    wait(1);
    reset->ResetProgress();
    EXPECT_EQ(text->text(), shown);
  }
  EXPECT_EQ(flow->resets, 0);
  wait(1);
  reset->ResetProgress();
  EXPECT_EQ(flow->resets, 1);
}

}  // namespace
}  // namespace sf
