// The build settings of the shell: the product website, the feedback e-mail address and the
// developer's name (CMake cache variables VOCABRIX_WEBSITE, VOCABRIX_FEEDBACK_EMAIL and
// VOCABRIX_DEVELOPER). Texts are ASCII or UTF-8 as configured; the Chinese texts of the windows
// are GBK literals elsewhere.
//
// The website setting is a web address ("https://...") or, without a scheme, the name of a page
// in the program directory: by default the help page shipped beside the program, so that the
// timed opening works offline and shows something useful.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix {

std::string_view WebsiteSetting();
std::string_view FeedbackEmail();
std::string_view DeveloperName();

// The address to open for the website: the setting as it is when it names a scheme, else a
// file:// address of that page under `program_dir` (which ends with '/', or is empty).
std::string WebsiteAddress(std::string_view program_dir);

// What the About box shows as the website: the host of a web address, the page's name for a
// page in the program directory.
std::string WebsiteHostName();

}  // namespace vocabrix
