/*
 * Implements text inputs that type through the system keyboard, and toolbars whose items can be
 * tapped by number. An input holds no focus flag of its own: it asks SystemKeyboard whether it is
 * the first responder, so at most one input can be.
 */
#include "Platform/DeviceInput/TextInput.h"

#include "Platform/DeviceInput/SystemKeyboard.h"

TextInputView::TextInputView(const Rectf& frame, bool multiline) : View(frame), m_LayoutFrame(frame), m_Multiline(multiline)
{
}

TextInputView::~TextInputView()
{
    // Clears the keyboard's pointer to this input, which would otherwise dangle, and hides the
    // keyboard if this input held it.
    ResignFirstResponder();
}

void TextInputView::SetText(const char* text)
{
    m_Text.assign(text != nullptr ? text : "");
}

void TextInputView::SetPlaceholder(const char* text)
{
    m_Placeholder.assign(text != nullptr ? text : "");
}

bool TextInputView::BecomeFirstResponder()
{
    SystemKeyboard::SetFirstResponder(this);
    return true;
}

bool TextInputView::ResignFirstResponder()
{
    // An input that is not the first responder must not take the keyboard from the one that is.
    if (IsFirstResponder())
        SystemKeyboard::SetFirstResponder(nullptr);
    return true;
}

bool TextInputView::IsFirstResponder() const
{
    return SystemKeyboard::GetFirstResponder() == this;
}

void TextInputView::InsertText(const char* text)
{
    m_Text += text;
}

void TextInputView::PressReturn()
{
    if (m_Multiline)
        m_Text += '\n';
    else if (m_Delegate != nullptr)
        m_Delegate->TextInputShouldReturn(*this);
}

void Toolbar::SetItems(const ToolbarItems& items)
{
    // A custom view that has since moved to another superview is left where it is.
    for (const ToolbarItem& item : m_Items)
        if (item.customView != nullptr && item.customView->GetSuperview() == this)
            item.customView->RemoveFromSuperview();
    m_Items = items;
    for (const ToolbarItem& item : m_Items)
        if (item.customView != nullptr)
            AddSubview(item.customView);
}

bool Toolbar::Tap(int systemItem)
{
    for (const ToolbarItem& item : m_Items)
    {
        if (item.systemItem != systemItem)
            continue;
        if (item.action != nullptr)
            item.action(item.target);
        // The first match ends the search, even without an action, and the items are not touched
        // after the action has run.
        return true;
    }
    return false;
}

bool TapVisibleToolbarItem(View* root, int systemItem)
{
    if (root == nullptr || root->IsHidden())
        return false;
    if (Toolbar* const toolbar = dynamic_cast<Toolbar*>(root))
        if (toolbar->Tap(systemItem))
            return true;
    const auto subviews = root->GetSubviews();
    // Goes from the last subview to the first, the order HitTestView uses, so the frontmost
    // toolbar with the item wins.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (TapVisibleToolbarItem(*it, systemItem))
            return true;
    return false;
}
