// The game's outward links behind the menu buttons: the native share sheet, the Facebook and
// Twitter web share pages, the store page for rating, the maker's other games, website,
// YouTube channel and privacy policy, and a feedback mail that carries the device's details.
// Every address is a setting below; addresses are opened through the platform (http, https
// and mailto only, never through a shell) and every text put into one is escaped first.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

class Share : public engine::Behaviour {
public:
    static inline std::string descriptionParam;  // a line of the tweet; nothing sets it
    std::string playStoreLinks = "https://play.google.com/store/apps/details?id=com.velloran.brimvale";
    std::string appStoreLinks = "https://apps.apple.com/app/brimvale/id6479201844";
    std::string more_Games_PlayStoreLinks = "https://play.google.com/store/apps/dev?id=6170429813657283019";
    std::string more_Games_AppStoreLinks = "https://apps.apple.com/developer/velloran-games/id1721805530";
    std::string zeb_Youtube_Channel_Links = "https://www.youtube.com/@VelloranGames";
    std::string zeb_Website_Links = "https://velloran.example/";
    std::string zeb_Privacy_Policy_Links = "https://velloran.example/privacy/brimvale";
    std::string feedback_Email_ID = "feedback@velloran.example";
    std::string game_Name = "\"BRIMVALE\"";
    std::string game_Links = "Game_Links";
    std::string more_Games_Links = "more_Games_Links";
    static inline engine::Ref<Share> mainInstance;

    // The social networks' web share pages (settings too).
    std::string facebookSharePage = "https://www.facebook.com/sharer.php";
    std::string twitterTweetPage = "https://twitter.com/intent/tweet";

    static Share* _instance();
    static bool HasConnection();

    // The platform's escaping of a text for an address: space -> "+", the reserved characters
    // and bytes outside 0x20..0x7E -> "%" and two lower-case hex digits.
    static std::string EscapeURL(std::string_view text);
    // EscapeURL with every "+" written "%20" (mail apps read "+" literally).
    std::string MyEscapeURL(std::string_view url) const;

    void Start() override;

    void GameShare();
    void HighScoreShare();
    void RateThisGameFunc();
    void MoreGamesFucn();
    void WatchUsOnYoutubeBtnFucn();
    void ConnectUsZebWebsiteBtnFucn();
    void PrivacyPolicyBtnFucn();
    void FeedBackFucn();
    void FaceBookShareFunc();
    void TweeterShareFunc(const std::string& linkParameter);

    // The texts and addresses the handlers hand on.
    std::string GameShareText() const;
    std::string FeedbackSubject() const;  // before escaping
    std::string FeedbackBody() const;     // before escaping
    // "" (and a log line) when feedback_Email_ID is not a plain mail address.
    std::string FeedbackMailAddress() const;
    static bool IsPlainMailAddress(std::string_view address);
    std::string FacebookShareAddress() const;
    std::string TweetText() const;
    std::string TweetAddress() const;
};
