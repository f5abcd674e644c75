#include "platform/render/RichTextMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace ludo {
namespace {

struct MarkupCase {
    const char* text;
    const char* markup;
};

class RichTextMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkupTest, TagsBecomePangoMarkupAndEverythingElseIsEscaped) {
    EXPECT_EQ(RichTextMarkup::ToPango(GetParam().text), GetParam().markup);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextMarkupTest,
    ::testing::Values(
        MarkupCase{"plain", "plain"}, MarkupCase{"", ""},
        MarkupCase{"<#FBC02D>₹ 50</color>", "<span foreground=\"#FBC02D\">₹ 50</span>"},
        MarkupCase{"<#ff000080>half</color>", "<span foreground=\"#ff0000\" fgalpha=\"32896\">half</span>"},
        MarkupCase{"<size=22>big</size> small", "<span size=\"22528\">big</span> small"},
        MarkupCase{"<size=10.5>x</size>", "<span size=\"10752\">x</span>"},
        MarkupCase{"<b>Win</b>", "<b>Win</b>"},
        // Tags that do not nest close their own kind and reopen the others.
        MarkupCase{"<b><#00FF00>a</b>b</color>",
                   "<b><span foreground=\"#00FF00\">a</span></b><span foreground=\"#00FF00\">b</span>"},
        // Tags left open end with the text; closers with nothing open are dropped.
        MarkupCase{"<#123456>open", "<span foreground=\"#123456\">open</span>"},
        MarkupCase{"a</color></b></size>b", "ab"},
        // Anything that is not one of the tags is text.
        MarkupCase{"<i>x</i> & 'y' \"z\"", "&lt;i&gt;x&lt;/i&gt; &amp; &#39;y&#39; &quot;z&quot;"},
        MarkupCase{"<#GGGGGG>x", "&lt;#GGGGGG&gt;x"}, MarkupCase{"<size=big>x", "&lt;size=big&gt;x"},
        MarkupCase{"<size=0>x", "&lt;size=0&gt;x"}, MarkupCase{"1 < 2 > 0", "1 &lt; 2 &gt; 0"},
        MarkupCase{"<span foreground=\"red\">x", "&lt;span foreground=&quot;red&quot;&gt;x"}));

}  // namespace
}  // namespace ludo
