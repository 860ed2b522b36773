// CFTPPropertiesDlg: the modeless Properties window of files of the FTP browser: name, address (in an
// edit element, so it can be copied), size with the whole byte count and time of one file, or the count and
// total size of several. It keeps its place across runs ("pointSurferProp") and deletes itself when closed.
#pragma once

#include "classlib/Collections.h"
#include "classlib/Dialog.h"
#include "core/OwningArrays.h"
#include "ftpbrowser/IBrowserNode.h"
#include "uikit/HybridCtrl.h"

class CColumnSet;

class CFTPPropertiesDlg : public CDialog
{
public:
    enum { IDD = 261, IDC_LIST = 1107 };

    // Opens a new window for the files (counted references copied); null when it cannot be created.
    static CFTPPropertiesDlg* Open(const CArray<IBrowserFile*>& files);

    // The label and value texts printed, in order, for the tests ("" for an empty row).
    const CStringArray& GetLabels() const { return m_labels; }
    const CStringArray& GetValues() const { return m_values; }
    CHybridCtrl& GetCtrl() { return m_ctrl; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CFTPPropertiesDlg(const CArray<IBrowserFile*>& files);
    ~CFTPPropertiesDlg() override;
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }

private:
    void PrintRow(const char* pszLabel, const char* pszValue);
    void FitHeight();
    void PlaceWindow();

    CInterfaceArray<IBrowserFile> m_files;
    CHybridCtrl m_ctrl;
    CColumnSet* m_pColumns;
    CStringArray m_labels;
    CStringArray m_values;
    int m_nRows;
    bool m_bPlaced;
};
