/*
 * Maps an element's type letter to a new object of the matching class. Letters are case-sensitive:
 * 'P' makes a picture, 'p' a progress bar. A letter outside the list gives null, so callers must
 * check the result; no pointer to the element is kept here.
 */
#include "uikit/ButtonElement.h"
#include "uikit/CheckElement.h"
#include "uikit/ComboElement.h"
#include "uikit/DateElement.h"
#include "uikit/EditElement.h"
#include "uikit/HeaderElement.h"
#include "uikit/HybridItem.h"
#include "uikit/PictureElement.h"
#include "uikit/ProgressElement.h"
#include "uikit/SeparatorElement.h"
#include "uikit/TextElement.h"

IHybridElement* CreateBuiltinElement(char letter)
{
    switch (letter) {
    case 'T':
        return new CTextElement;
    case 'P':
        return new CPictureElement;
    case 'B':
        return new CButtonElement;
    case 'x':
        return new CCheckElement;
    case 'h':
        return new CHeaderElement;
    case 's':
        return new CSeparatorElement;
    case 'p':
        return new CProgressElement;
    case 'E':
        return new CEditElement;
    case 'c':
        return new CComboElement;
    case 'd':
        return new CDateElement;
    default:
        return nullptr;
    }
}
