#pragma once

#include <functional>
#include <utility>

namespace tavorin {

// A page that has `before_shown` run the first time it is about to show, before it is laid out
// and painted: a tab the user opens at once finds its page whole. Shown through its tab, a page
// is shown with show(), which this sees; it is still the page's own class to everyone else.
template <typename Page> class CompletedBeforeShown final : public Page {
public:
    template <typename... PageArguments>
    explicit CompletedBeforeShown(std::function<void()> before_shown, PageArguments &&...arguments)
        : Page(std::forward<PageArguments>(arguments)...), before_shown_(std::move(before_shown))
    {
    }

    void setVisible(bool visible) override
    {
        if (visible && before_shown_)
            std::exchange(before_shown_, nullptr)();
        Page::setVisible(visible);
    }

private:
    std::function<void()> before_shown_;
};

} // namespace tavorin
