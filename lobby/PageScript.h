#pragma once

#include <string>
#include <string_view>
#include <vector>

// One call of a page function as the app runs it in the web lobby: the script text, the function's name
// and the arguments that may be written to a trace. Arguments that carry the user, a token or a code are
// left out of `printableArgs`, and `carriesCredentials` tells the bridge to run the script only in a page
// of the local origin.
struct PageScript {
    std::string name;
    std::string script;
    std::vector<std::string> printableArgs;
    bool carriesCredentials = false;

    static PageScript SetApkVersion(const std::string& versionJson);
    static PageScript SetAuthToken(const std::string& tokenJson);
    static PageScript SetUserDetails(const std::string& userJson);
    static PageScript NavigateToDashboard(const std::string& userJson);
    static PageScript ClearDataFromStore();
    static PageScript RefreshPageAfterLogout();
    static PageScript OpenPaymentStatusPage(const std::string& paymentReference);
    static PageScript SubmitOtp(const std::string& code);
    static PageScript GetWalletDetails();
    static PageScript OnBackPressed();
    // The answer to the page's "GameHistory": the hand history as a JSON array. It stays in the local
    // origin, as the player's own games and amounts.
    static PageScript ShowGameHistory(const std::string& gamesJson);
    // The answer to the page's "GetLocation": the fix as a JSON text. A position is the player's own;
    // it goes only to a page of the local origin and never into a trace.
    static PageScript OnLocationReceived(const std::string& locationJson);
    // A script text of unknown make: its name is the text before the first '(' and no argument is
    // printed.
    static PageScript Raw(const std::string& script);

    // `value` escaped for the inside of a single-quoted JavaScript string: the page reads back exactly
    // the text the app holds.
    static std::string Escape(std::string_view value);
};
