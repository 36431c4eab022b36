// The names and values every part of the game shares: scene names and the hand-over to the loading scene, object
// tags, template paths, preference keys and the builders of per-id keys, the screen-ratio values, and the callback
// types results travel through. These texts are a contract: the keys live in players' stores, the tags and paths
// name objects the scenes and templates carry, and several places compare them literally.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>

class Constant {
public:
    Constant() = delete;

    // ---- Screen ratios against the 1920 x 1080 layout design -------------------------------------------------
    static constexpr float designWidth = 1920.0f;
    static constexpr float designHeight = 1080.0f;
    // Horizontal scale of the screen against the design; 1 until measured.
    static inline float ratioWidth = 1.0f;
    // Vertical scale against the design; 1 until measured.
    static inline float ratioHeight = 1.0f;
    // Whichever of the two above is not held at 1.
    static inline float ratioChanged = 1.0f;
    // (W / 1920) / (H / 1080).
    static inline float ratioFull = 1.0f;
    // Measures a screen of width x height pixels into the four ratios (the splash does this once per run). A size
    // that is not positive is logged and leaves the ratios as they were.
    static void SetScreenRatios(int width, int height);

    // ---- Scenes ------------------------------------------------------------------------------------------------
    static constexpr const char* SCENE_NAME_PRELOAD = "PreloadScene";
    static constexpr const char* SCENE_NAME_COMMON = "CommonScene";
    static constexpr const char* SCENE_NAME_LOADING = "LoadingScene";
    static constexpr const char* SCENE_NAME_MAIN = "MainScene";

    // Goes to sceneNameNext through the loading scene: a non-empty current name becomes SceneNameLast, a non-empty
    // next name becomes SceneName2Load (an empty one keeps the scene named before), then "LoadingScene" loads at once.
    static void ReplaceSceneWithLoading(const std::string& sceneNameCurrent, const std::string& sceneNameNext);
    // Keeps a non-empty current name as SceneNameLast, then loads sceneNameNext at once.
    static void ReplaceScene(const std::string& sceneNameCurrent, const std::string& sceneNameNext);
    // The scene left by the last switch above; empty until the first.
    static const std::string& SceneNameLast() { return sceneNameLast; }
    static void SetSceneNameLast(const std::string& name) { sceneNameLast = name; }
    // The scene the loading scene loads next; empty until the first switch.
    static const std::string& SceneName2Load() { return sceneName2Load; }
    static void SetSceneName2Load(const std::string& name) { sceneName2Load = name; }

    // ---- Object tags that the game looks objects up by ---------------------------------------------------------
    static constexpr const char* TAG_CAMERA_BG = "CameraBG";
    static constexpr const char* TAG_SOUND_BACKGROUND = "SoundBackground";
    static constexpr const char* TAG_SOUND_EFFECT = "SoundEffect";
    static constexpr const char* TAG_TITLE_BAR_INFO = "TitleBarInfo";
    static constexpr const char* TAG_UI_ROOT = "UIRoot";
    static constexpr const char* TAG_PANEL_ROOT = "PanelRoot";
    static constexpr const char* TAG_DIALOG_COMMON = "DialogCommon";
    static constexpr const char* TAG_DIALOG_LOADING = "DialogLoading";
    static constexpr const char* TAG_DIALOG_AD = "DialogAd";
    static constexpr const char* TAG_DIALOG_ARCHIVE = "DialogArchive";
    static constexpr const char* TAG_VIEW_LEVEL_DETAIL = "ViewLevelDetail";
    static constexpr const char* TAG_VIEW_GUIDE = "ViewGuide";
    // Tags that templates carry but nothing looks up.
    static constexpr const char* TAG_VIEW_SIGN_IN = "ViewSignIn";
    static constexpr const char* TAG_VIEW_ABOUT = "ViewAbout";
    static constexpr const char* TAG_DIALOG_ALERT = "DialogAlert";
    static constexpr const char* TAG_DIALOG_REPAIR = "DialogRepair";
    static constexpr const char* TAG_DIALOG_SELL_CAR = "DialogSellCar";
    static constexpr const char* TAG_DIALOG_SWEEP = "DialogSweep";
    static constexpr const char* TAG_VIEW_HELP = "ViewHelp";
    static constexpr const char* TAG_VIEW_SETTING = "ViewSetting";
    static constexpr const char* TAG_VIEW_PAUSE = "ViewPause";
    static constexpr const char* TAG_VIEW_ACTIVITY = "ViewActivity";
    static constexpr const char* TAG_VIEW_PRECIOUS = "ViewPrecious";
    static constexpr const char* TAG_VIEW_RESULT_AFTER_LOSE = "ViewResultAfterLose";
    static constexpr const char* TAG_VIEW_CAR_EQUIP = "ViewCarEquip";
    static constexpr const char* TAG_ITEM_MASK = "ItemMask";
    static constexpr const char* TAG_ITEM_GUIDE = "ItemGuide";
    static constexpr const char* TAG_DIALOG_HINT = "NewDialogHint";

    // ---- Template paths ----------------------------------------------------------------------------------------
    static constexpr const char* RES_VIEW_LEVEL = "Prefab/View/ViewLevel";
    static constexpr const char* RES_VIEW_EXAM = "Prefab/View/ViewExam";
    static constexpr const char* RES_VIEW_CAR = "Prefab/View/ViewCar";
    static constexpr const char* RES_VIEW_SIGN_IN = "Prefab/View/ViewSignIn";
    static constexpr const char* RES_NEW_VIEW_ABOUT = "Prefab/View/NewViewAbout";
    static constexpr const char* RES_NEW_VIEW_PAUSE = "Prefab/View/NewViewPause";
    static constexpr const char* RES_NEW_VIEW_SETTING = "Prefab/View/NewViewSetting";
    static constexpr const char* RES_VIEW_RESULT = "Prefab/View/NewViewResult";
    static constexpr const char* RES_VIEW_HELP = "Prefab/View/ViewHelp";
    static constexpr const char* RES_NEW_VIEW_HELP = "Prefab/View/NewViewHelp";
    static constexpr const char* RES_VIEW_ONLINE = "Prefab/View/ViewOnline";
    static constexpr const char* RES_VIEW_AWARD_RANK = "Prefab/View/ViewAwardRank";
    static constexpr const char* RES_VIEW_AWARD_RANK_ONLINE = "Prefab/View/ViewAwardRankOnline";
    static constexpr const char* RES_VIEW_TUTORIAL = "Prefab/Race/_RaceTutorial";
    static constexpr const char* RES_DIALOG_COMMON = "Prefab/Component/DialogCommon";
    static constexpr const char* RES_DIALOG_BUYWITHCOIN = "Prefab/Component/DialogBuyWithCoin";
    static constexpr const char* RES_DIALOG_ARCHIVE = "Prefab/Component/DialogArchivement";
    static constexpr const char* RES_DIALOG_LOADING = "Prefab/Component/DialogLoading";
    static constexpr const char* RES_DIALOG_RATE = "Prefab/Component/DialogRate";
    static constexpr const char* RES_DIALOG_INPUT = "Prefab/Component/InputUserInfoCommon";
    static constexpr const char* RES_ITEM_SIGNIN = "Prefab/Component/ItemSignIn";
    static constexpr const char* RES_ITEM_TITLE_BAR_INFO = "Prefab/Component/TitleBarInfo";
    static constexpr const char* RES_ITEM_CHAPTER = "Prefab/Component/ItemChapter";
    static constexpr const char* RES_ITEM_EXAM = "Prefab/Component/ItemExam";
    static constexpr const char* RES_NEW_ITEM_LEVEL = "Prefab/Component/NewItemLevel";
    static constexpr const char* RES_ITEM_AVATAR = "Prefab/Component/ItemAvatar";
    static constexpr const char* RES_ITEM_AWARD = "Prefab/Component/ItemAward";
    static constexpr const char* RES_ITEM_PAINT = "Prefab/Component/ItemPaint";
    static constexpr const char* RES_ITEM_TOAST = "Prefab/Component/ItemToast";
    static constexpr const char* RES_ITEM_NEW_STORE_GOODS_COIN = "Prefab/Component/ItemNewStoreGoodsCoin";
    static constexpr const char* RES_ITEM_NEW_STORE_GOODS_N2O = "Prefab/Component/ItemNewStoreGoodsN2O";
    static constexpr const char* RES_ITEM_ARCHIVEMENT = "Prefab/Component/ItemArchivement";
    static constexpr const char* RES_ITEM_MARK_CORNER = "Prefab/Component/ItemMarkCorner";
    static constexpr const char* RES_ITEM_AWARD_RANK = "Prefab/Component/ItemAwardRank";
    // Prefix of the car templates of the showroom and the race.
    static constexpr const char* RES_BASE_CAR = "Prefab/Vehicles/";
    // Name of the toast's animation.
    static constexpr const char* ANI_TOAST = "AniItemToast";

    // ---- Profile keys (their types and defaults are the profile's) -------------------------------------------
    static constexpr const char* KEY_DAILY_CHECKIN_AUTO_ALERT = "daily_checkin_auto_alert";
    static constexpr const char* AVATAR_INDEX = "avatar_index";
    static constexpr const char* LOGIN_DAY_COUNT = "login_day_count";
    static constexpr const char* KEY_IS_FIRST_GAME = "is_first_game";
    static constexpr const char* KEY_CONTROL_WAY = "control_way";
    static constexpr const char* KEY_DRIVE_VIEW = "drive_view";
    static constexpr const char* KEY_MUSIC_SWITCH = "music_switch";
    static constexpr const char* KEY_SOUND_SWITCH = "sound_switch";
    static constexpr const char* KEY_FLUENCY_SWITCH = "fluency_switch";
    static constexpr const char* KEY_COUNT_COIN = "count_coin";
    static constexpr const char* KEY_COUNT_N2O = "count_n2o";
    static constexpr const char* KEY_HERO_NAME = "hero_name";
    static constexpr const char* KEY_HERO_REAL_NAME = "hero_real_name";
    static constexpr const char* KEY_HERO_PHONE_NUMBER = "hero_phone_number";
    static constexpr const char* KEY_HERO_HAS_WRITE = "hero_has_write";
    static constexpr const char* KEY_HERO_HEAD = "hero_head";
    static constexpr const char* KEY_PHONE_MODEL = "phone_model";
    static constexpr const char* KEY_FIRST_LAUNCH_TIME = "first_launch_time";
    static constexpr const char* KEY_LAUNCH_TIME = "launch_time";
    static constexpr const char* KEY_SIGNIN_DATE_TIME = "signin_date_time";
    static constexpr const char* KEY_COUNT_SIGNIN = "count_signin";
    static constexpr const char* KEY_COUNT_SIGNIN_CONTINUE = "count_signin_continue";
    static constexpr const char* KEY_COUNT_MEDAL = "count_medal";
    static constexpr const char* KEY_ANY_RACE_LEVEL_PASSED = "any_race_level_passed";
    static constexpr const char* KEY_MAX_RACE_LEVEL_PASSED = "max_race_level_passed";
    static constexpr const char* KEY_INDEX_LEVEL_PAGE = "index_level_page";
    // The same text as KEY_INDEX_LEVEL_PAGE: both pages share one stored value.
    static constexpr const char* KEY_INDEX_HELL_LEVEL_PAGE = "index_level_page";
    static constexpr const char* KEY_INDEX_LEVEL_ITEM = "index_level_item";
    static constexpr const char* KEY_INDEX_EXAM_ITEM = "index_exam_item";
    static constexpr const char* KEY_INDEX_CAR_ITEM = "index_car_item";
    static constexpr const char* KEY_MAIN_CAR_ID = "main_car_id";
    static constexpr const char* KEY_CHAPTER_NEW = "chapter_new";
    static constexpr const char* KEY_RATED = "is_rated";
    // Read and written by nothing.
    static constexpr const char* KEY_INDEX_CAR_CLASS = "index_car_class";
    // Prefix of the shop rows' taken flags.
    static constexpr const char* KEY_IS_GIFT_GOT = "is_gift_got";

    // ---- Once-only analytics flags (absent reads 1; -1 once the event was sent) ------------------------------
    static constexpr const char* KEY_IS_FIRST_LAUNCH = "is_first_launch";
    static constexpr const char* KEY_IS_FIRST_MAIN_VIEW = "is_first_main_view";
    static constexpr const char* KEY_IS_FIRST_VISIT_MAIN_VIEW = "is_first_visit_main_view";
    static constexpr const char* KEY_IS_FIRST_ABOUT_VIEW = "is_first_about_view";
    static constexpr const char* KEY_IS_FIRST_RANK_VIEW = "is_first_rank_view";
    static constexpr const char* KEY_IS_FIRST_HELP_VIEW = "is_first_help_view";
    static constexpr const char* KEY_IS_FIRST_FEEDBACK_VIEW = "is_first_feedback_view";
    static constexpr const char* KEY_IS_FIRST_SETTING_VIEW = "is_first_setting_view";
    static constexpr const char* KEY_IS_FIRST_CLICK_LEVEL = "is_first_click_level";
    static constexpr const char* KEY_IS_FIRST_INTO_LEVEL = "is_first_into_level";
    static constexpr const char* KEY_IS_FIRST_CLICK_CAR = "is_first_click_car";
    static constexpr const char* KEY_IS_FIRST_INTO_CAR = "is_first_into_car";
    static constexpr const char* KEY_IS_FIRST_CLICK_LOAD = "is_first_click_load";
    static constexpr const char* KEY_IS_FIRST_INTO_LOAD = "is_first_into_load";
    static constexpr const char* KEY_IS_FIRST_GARAGE_VIEW = "is_first_garage_view";
    static constexpr const char* KEY_IS_FIRST_EXAM_VIEW = "is_first_exam_view";
    static constexpr const char* KEY_IS_FIRST_LEVEL_VIEW = "is_first_level_view";
    static constexpr const char* KEY_IS_FIRST_PERSONAL_VIEW = "is_first_personal_view";
    static constexpr const char* KEY_IS_FIRST_CHANGE_HEAD = "is_first_change_head";
    static constexpr const char* KEY_IS_FIRST_CHANGE_NAME = "is_first_change_name";
    static constexpr const char* KEY_IS_FIRST_SERVICE_VIEW = "is_first_service_view";
    static constexpr const char* KEY_IS_FIRST_CAR_UP_VIEW = "is_first_car_up_view";
    static constexpr const char* KEY_IS_FIRST_CLICK_START = "is_first_click_start";
    static constexpr const char* KEY_IS_FIRST_CLICK_RACE_START = "is_first_click_race_start";
    static constexpr const char* KEY_IS_FIRST_INTO_RACE_PLAY = "is_first_into_race_play";
    static constexpr const char* KEY_IS_FIRST_INTO_RACE_AFTER_ANIMATION = "is_first_into_race_after_animation";
    static constexpr const char* KEY_IS_FIRST_USE_N2O = "is_first_use_n2o";
    static constexpr const char* KEY_IS_FIRST_SWITCH_CONTROL = "is_first_switch_control";
    static constexpr const char* KEY_IS_FIRST_SWITCH_VIEW = "is_first_switch_view";
    static constexpr const char* KEY_IS_FIRST_PAUSE = "is_first_pause";
    static constexpr const char* KEY_IS_FIRST_DRIFT = "is_first_drift";
    static constexpr const char* KEY_IS_FIRST_CHECKIN = "is_first_checkin";
    static constexpr const char* KEY_IS_FIRST_END_RACE = "is_first_end_race";
    static constexpr const char* KEY_IS_FIRST_COLOR = "is_first_color";
    static constexpr const char* KEY_IS_FIRST_SWITCH = "is_first_switch";
    // Declared for old stores; nothing reads or writes them.
    static constexpr const char* KEY_IS_FIRST_CLICK_EXAM = "is_first_click_exam";
    static constexpr const char* KEY_IS_FIRST_CAR_UP_OK = "is_first_car_up_ok";
    static constexpr const char* KEY_IS_FIRST_INTO_RACE_BEFORE_ANIMATION = "is_first_into_race_before_animation";

    // ---- Per-id keys: the prefix followed directly by the id in decimal ("-" first when negative) ------------
    // "LEVEL_FIRST_INTO" is the one prefix without a trailing underscore: LEVEL_FIRST_INTO20001.
    static std::string GetKeyLevelFirstInto(int levelId);
    static std::string GetKeyLevelFirstPass(int levelId);
    static std::string GetKeyLevelPlayCount(int levelId);
    static std::string GetKeyLevelNew(int levelId);
    static std::string GetKeyLevelNewUnlock(int levelId);
    static std::string GetKeyLevelLocked(int levelId);
    static std::string GetKeyChapterLocked(int chapterId);
    static std::string GetKeyCarLocked(int carId);
    static std::string GetKeyCarPaintIndex(int carId);
    static std::string GetKeyCarPaintLocked(int paintId);

    // ---- Counts and fallbacks ----------------------------------------------------------------------------------
    static constexpr int LOGIN_DAY_COUNT_MAX = 28;
    // The most characters a nickname field takes: what the game server accepts for a player's name.
    static constexpr int NICKNAME_LIMIT = 20;
    // Version name when the platform gives none.
    static constexpr const char* VAL_VER = "1.0.00";
    // Nickname made from an empty device model.
    static constexpr const char* VAL_DEFAULT_HERO_NAME = "Hero";
    static constexpr const char* VAL_HERO_HEAD_DEFAULT = "userHead01";
    // Phone model when the platform gives none.
    static constexpr const char* VAL_DEFAULT_PHONE_MODEL = "unknown";

    // Stored yes/no flags. A first-time flag reads TRUE while its key is absent and is stored FALSE once done; a
    // flag read "true unless -1" treats every other value as true.
    enum TruthEnum { TRUE = 1, FALSE = -1 };
    // Graphics quality levels in the platform's order; 0 is the fastest.
    enum QualityLevelEnum { Fastest = 0, Fast = 1, Simple = 2, Good = 3, Beautiful = 4, Fantastic = 5 };

    // ---- Callback types (each may be empty: callers test before calling) -----------------------------------
    using VoidVoidDelegate = std::function<void()>;
    // The message to show; none is not the same as the empty text.
    using VoidStringDelegate = std::function<void(const std::optional<std::string>& s)>;
    // Request, response and result code of a server call; the online client knows the concrete types.
    using VoidObjectDelegate = std::function<void(const std::any& request, const std::any& response, int error)>;
    using VoidIntDelegate = std::function<void(int i)>;
    using FloatIntDelegate = std::function<float(int i)>;
    using VoidBoolDelegate = std::function<void(bool b)>;
    using FloatVoidDelegate = std::function<float()>;

    // Back to process-start values: ratios 1, no scene names.
    static void ResetForTests();

private:
    static inline std::string sceneNameLast;
    static inline std::string sceneName2Load;
};
