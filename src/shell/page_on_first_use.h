#pragma once

#include <functional>
#include <utility>

namespace tavorin {

// A window's page whose parts are made after the window first shows. Reaching the page through
// this pointer first has the window complete its pages (`complete`, which does nothing once
// done), so whoever uses the page, the window's own code or a test, finds it whole. Only
// as_is() gives the page as it is, for connecting to its signals.
template <typename Page> class PageOnFirstUse {
public:
    explicit PageOnFirstUse(std::function<void()> complete) : complete_(std::move(complete)) {}
    PageOnFirstUse(const PageOnFirstUse &) = delete;
    PageOnFirstUse &operator=(const PageOnFirstUse &) = delete;

    void set(Page *page) { page_ = page; }

    // The page with its parts (null when the window has no such page).
    Page *get() const
    {
        if (page_)
            complete_();
        return page_;
    }
    operator Page *() const { return get(); }
    Page *operator->() const { return get(); }
    Page &operator*() const { return *get(); }

    // The page, its parts made or not.
    Page *as_is() const { return page_; }

private:
    std::function<void()> complete_;
    Page *page_ = nullptr;
};

} // namespace tavorin
