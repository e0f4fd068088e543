#pragma once

#include <string_view>

namespace quillon {

// The maker's addresses, plain ASCII. tools/make_language_samples.py reads
// kHomePageAddress from this file when it builds the sample language files,
// so each address is written down only here.
inline constexpr std::string_view kHomePageAddress = "https://quillon.example.org/";
inline constexpr std::string_view kEbookSiteAddress = "https://books.quillon.example.org/";
inline constexpr std::string_view kMailAddress = "feedback@quillon.example.org";

// The maker's name in Latin letters, shown with the home page in the exit
// question.
inline constexpr std::string_view kMakerLatinName = "Qinghe Software";

// The home page without its trailing "/", as the About box shows it.
inline constexpr std::string_view kHomePageAddressBare =
    kHomePageAddress.substr(0, kHomePageAddress.size() - 1);
static_assert(kHomePageAddress.back() == '/');

// The pages of the product menu entries 0 to 8, below the home page address
// for the current language: the product's English name in lower case, then
// ".html"; the last entry leads to the product list.
inline constexpr std::string_view kProductPages[9] = {
    "orvalis.html", "bookmarker.html", "texturn.html",    "picsee.html",  "colorpick.html",
    "cliplog.html", "quillon.html",    "ebookmaker.html", "products.html"};

}  // namespace quillon
