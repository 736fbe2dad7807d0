/*
 * Builds both sets of controls once in the constructor and keeps them for every later showing.
 * Show picks one set by multiline, records it in inputView and toolbar, puts it in the
 * controller's view and makes the input first responder. The platform keyboard's did-show
 * notification then sizes and reveals the controls above the keyboard, and the will-hide path
 * hides them again. Done buttons and the return key copy the control's text into text before Hide.
 * done is set by Hide and cleared by Show, while active and visible follow the notifications.
 */
#include "PlatformDependent/Player/KeyboardDelegate.h"

#include "Platform/AppKit/AppWindow.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/KeyboardViewController.h"

KeyboardDelegate::KeyboardDelegate(KeyboardViewController& controller) : m_Controller(controller)
{
    // Starts hidden; KeyboardDidShow sets its real frame and reveals it.
    textView = std::make_unique<AppTextInput>(AppRect{0, 480, 480, 30}, true);
    textView->SetDelegate(this);
    textView->GetTraits().fontSize = 18.0F;
    textView->SetHidden(true);

    viewToolbar = std::make_unique<AppToolbar>(AppRect{0, 160, 320, 64});
    viewToolbar->SetHidden(true);
    // The button's action captures this; the toolbar is owned here, so it never outlives the
    // delegate.
    viewToolbar->SetItems({AppBarItem{AppBarItem::kDoneButton, nullptr, [this] { TextViewDone(); }}});

    textField = std::make_unique<AppTextInput>(AppRect{0, 0, 480, 30}, false);
    textField->SetDelegate(this);
    textField->GetTraits().borderStyle = 3;
    textField->GetTraits().fontSize = 20.0F;
    textField->GetTraits().clearButtonMode = 1;

    fieldToolbar = std::make_unique<AppToolbar>(AppRect{0, 160, 320, 64});
    fieldToolbar->SetHidden(true);
    fieldToolbar->SetItems({AppBarItem{AppBarItem::kCustomView, textField.get(), nullptr},
                            AppBarItem{AppBarItem::kDoneButton, nullptr, [this] { TextFieldDone(); }}});
    // The field lives inside its toolbar for good, so adding the toolbar to the view brings the
    // field with it.
    fieldToolbar->AddSubview(textField.get());

    // Paired with RemoveObserver in the destructor, so no notification reaches a destroyed
    // delegate.
    AppKeyboard::Shared().AddObserver(this);
}

KeyboardDelegate::~KeyboardDelegate()
{
    AppKeyboard::Shared().RemoveObserver(this);
    // Controls leave the keyboard before they go.
    textView->ResignFirstResponder();
    textField->ResignFirstResponder();
}

static void ApplyTraits(AppTextInput& input, int keyboardType, bool autocorrection, bool secure, bool alert)
{
    AppTextInput::Traits& traits = input.GetTraits();
    traits.keyboardType = keyboardType;
    traits.autocorrectionType = autocorrection ? 0 : 1;
    traits.isSecure = secure;
    traits.keyboardAppearance = alert ? 1 : 0;
}

void KeyboardDelegate::Show(int keyboardType, bool autocorrection, bool isMultiline, bool secure, bool alert,
                            const std::string& placeholder)
{
    // The previous controls are taken down before the sets are swapped; Hide sets done, which is
    // cleared again below.
    if (active)
        Hide();
    AppWindow* window = GetMainWindow();
    // Without a main window nothing changes and active stays false.
    if (!window)
        return;
    multiline = isMultiline;
    if (multiline)
    {
        textView->SetText(text);
        ApplyTraits(*textView, keyboardType, autocorrection, secure, alert);
        inputView = textView.get();
        toolbar = viewToolbar.get();
        // Only the text view is added separately; the field is already inside fieldToolbar.
        m_Controller.GetView().AddSubview(textView.get());
    }
    else
    {
        textField->SetPlaceholder(placeholder);
        textField->SetText(text);
        ApplyTraits(*textField, keyboardType, autocorrection, secure, alert);
        textField->GetTraits().returnKeyType = 0;
        inputView = textField.get();
        toolbar = fieldToolbar.get();
    }
    m_Controller.GetView().AddSubview(toolbar);
    window->BringSubviewToFront(&m_Controller.GetView());
    // Becoming first responder brings up the platform keyboard, whose did-show notification then
    // lays the controls out.
    inputView->BecomeFirstResponder();
    done = false;
    active = true;
}

void KeyboardDelegate::Hide()
{
    // Runs the hide handler directly, so the views hide and active clears even when the platform
    // sends no notification; the handler ignores the notification's contents.
    KeyboardWillHide(KeyboardNotification());
    if (inputView)
        inputView->ResignFirstResponder();
    // The controls stay alive (owned here) for the next showing.
    if (multiline)
        textView->RemoveFromSuperview();
    if (toolbar)
        toolbar->RemoveFromSuperview();
    // Stays true until the next Show, which lets the script poll IsKeyboardDone after the keyboard
    // closes.
    done = true;
}

void KeyboardDelegate::TextFieldDone()
{
    text = textField->GetText();
    Hide();
}

void KeyboardDelegate::TextViewDone()
{
    text = textView->GetText();
    Hide();
}

bool KeyboardDelegate::TextInputShouldReturn(AppTextInput* input)
{
    text = input->GetText();
    Hide();
    return true;
}

void KeyboardDelegate::KeyboardDidShow(const KeyboardNotification& notification)
{
    // Without the keyboard's geometry or a control picked by Show, there is nothing to place.
    if (!notification.hasUserInfo || !inputView || !toolbar)
        return;
    // Example: keyboard centre 372 and height 216 give top 264; the toolbar goes to y 216 (48
    // high), and a text view to y 116 (100 high).
    float top = notification.centerY - notification.height * 0.5F;
    float width = notification.width;
    toolbar->SetFrame(AppRect{0, top - 48, width, 48});
    if (multiline)
    {
        textView->SetFrame(AppRect{0, top - 48 - 100, width, 100});
        textView->SetHidden(false);
    }
    else
    {
        AppRect frame = textField->GetFrame();
        // Example: a 320-wide keyboard makes the field 234 wide, and its position and height stay
        // as they were.
        frame.width = width - 36 - 50;
        textField->SetFrame(frame);
    }
    toolbar->SetHidden(false);
    m_Controller.GetView().SetHidden(false);
    active = true;
    visible = true;
}

void KeyboardDelegate::KeyboardWillHide(const KeyboardNotification&)
{
    // Before any Show there is nothing to hide.
    if (!inputView)
        return;
    m_Controller.GetView().SetHidden(true);
    if (toolbar)
        toolbar->SetHidden(true);
    // Hidden in both modes; in single-line mode it is already hidden.
    textView->SetHidden(true);
    active = false;
    visible = false;
}
