// CBasketOptionsPage: the options dialog's "Basket" page: what a dropped URL does, what the Basket draws,
// its transparency and whether its position is locked. User-interface thread.
#pragma once

#include "core/BasketOptions.h"
#include "ui/OptionsPage.h"

class CBasketOptionsPage : public COptionsPage
{
public:
    CBasketOptionsPage();

    // Stores the nine values of the controls with SetBasketOptions.
    BOOL Apply() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
