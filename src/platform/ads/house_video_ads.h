// The two video stand-ins: a network with zones, started with a media identifier, and a service
// that starts itself. Both show a house video card that can be closed once its countdown ends,
// and fetch the next video a short delay after the card closes.
#pragma once

#include <memory>
#include <string>

#include "engine/ads.h"
#include "platform/ads/house_ads.h"

namespace ads {

class HouseVideoNetwork : public engine::VideoAdNetwork {
public:
    explicit HouseVideoNetwork(std::shared_ptr<HouseAdBook> book) : book_(std::move(book)) {}

    void Start(const std::string& mediaId) override;
    bool CanShow(const std::string& zone) override;
    void Show(const std::string& zone) override;

private:
    std::shared_ptr<HouseAdBook> book_;
    bool started_ = false;
    std::shared_ptr<double> readyAt_ = std::make_shared<double>(0);  // game clock
};

class HouseVideoService : public engine::VideoAdService {
public:
    explicit HouseVideoService(std::shared_ptr<HouseAdBook> book) : book_(std::move(book)) {}

    bool IsReady() override;
    void Show() override;

private:
    std::shared_ptr<HouseAdBook> book_;
    bool started_ = false;
    std::shared_ptr<double> readyAt_ = std::make_shared<double>(0);  // game clock
};

}  // namespace ads
