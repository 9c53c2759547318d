#include "framework/aimage.h"

#include <utility>

#include "framework/aimagelibrary.h"
#include "platform/device.h"
#include "platform/graphics.h"

AImage::AImage(const std::u16string& path) {
    SetImage(GetImage(path, 1, 1));
    // Being its own resource, an owning pointer would keep the image alive
    // forever; this one only points.
    resource = std::shared_ptr<ADrawableResource>(std::shared_ptr<ADrawableResource>(), this);
}

void AImage::SetImage(std::shared_ptr<platform::Image> picture) {
    image = std::move(picture);
    position->halfWidth = static_cast<float>(Width() / 2);
    position->halfHeight = static_cast<float>(Height() / 2);
}

void AImage::Draw(float x, float y, float rotation) {
    if (!image) {
        return;
    }
    // Centred whatever the flags the picture was loaded with.
    const platform::Point centre{static_cast<float>(image->Width()) / 2,
                                 static_cast<float>(image->Height()) / 2};
    platform::CurrentGraphics().DrawImage(*image, x, y, centre, rotation, 1, 1);
}

int AImage::Width() const {
    return image ? image->Width() : 0;
}

int AImage::Height() const {
    return image ? image->Height() : 0;
}
