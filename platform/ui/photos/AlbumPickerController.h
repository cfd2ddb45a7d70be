#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controller/ViewController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class AlbumPickerController;
class Button;
class ImageView;
class ScrollView;

// The key under which a picked item's info holds its full-size picture.
inline constexpr const char* kImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";

// What the picker hands over for one chosen item: the file it came from and the picture
// (a null picture when the item could not be read as one).
struct PickedMediaInfo {
    std::filesystem::path referenceURL;
    gfx::Image originalImage;

    // The picture kept under `key` (kImagePickerControllerOriginalImage), or a null picture.
    const gfx::Image& imageForKey(const std::string& key) const;
};

// Told (held weakly) when the user finishes or cancels; the picker never dismisses itself.
class AlbumPickerDelegate {
public:
    virtual ~AlbumPickerDelegate() = default;
    // The chosen items, in the order they were chosen.
    virtual void albumPickerDidFinishPicking(AlbumPickerController& picker, const std::vector<PickedMediaInfo>& info) = 0;
    virtual void albumPickerDidCancel(AlbumPickerController& picker) = 0;
};

// The phone's multi-select album picker: presented modally, it lists the pictures of the
// saved-photos album (svc::PhotoAlbum's folder; files that are no picture are left out),
// newest first, as square cells four a row, 2 points apart, under its own bar with "取消" and
// "完成". A tap chooses a cell (its number in the choice shows on it) or gives it up again;
// a tap beyond `maximumNumberOfSelection` shows the picker's alert
// "Only %d photos please!" / "You can only send %d photos at a time." / "Okay" and chooses
// nothing. See platform/ui/README.md, "Album picker".
class AlbumPickerController : public ViewController {
public:
    static constexpr long kColumns = 4;
    static constexpr double kSpacing = 2;
    static constexpr double kBarHeight = 64;

    static std::shared_ptr<AlbumPickerController> create(long maximumNumberOfSelection);
    std::string className() const override { return "QBImagePickerController"; }

    void setDelegate(std::weak_ptr<AlbumPickerDelegate> delegate) { delegate_ = std::move(delegate); }
    long maximumNumberOfSelection() const { return maximum_; }

    void viewDidLoad() override;

    // The listed pictures' files, newest first, and the cells showing them.
    const std::vector<std::filesystem::path>& items() const { return items_; }
    const std::vector<std::shared_ptr<ImageView>>& cells() const { return cells_; }
    // Indices into items(), in the order chosen.
    const std::vector<std::size_t>& selection() const { return selection_; }

    // What a tap on a cell does; false when the choice is full and the alert was shown.
    bool toggleItem(std::size_t index);
    void done();
    void cancel();

    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<Button>& doneButton() const { return doneButton_; }

protected:
    friend class ViewController;
    AlbumPickerController() = default;

private:
    void loadItems();
    void buildBar();
    void buildGrid();
    void showSelectionMarks();

    long maximum_ = 1;
    std::weak_ptr<AlbumPickerDelegate> delegate_;
    std::vector<std::filesystem::path> items_;
    std::vector<gfx::Image> pictures_;
    std::vector<std::size_t> selection_;
    std::shared_ptr<ScrollView> grid_;
    std::vector<std::shared_ptr<ImageView>> cells_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<Button> doneButton_;
};

}  // namespace ui
