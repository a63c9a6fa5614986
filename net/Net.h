// One include for the network service's client side.
#pragma once

#include "net/Callbacks.h"
#include "net/ChatClient.h"
#include "net/Codec.h"
#include "net/EnetTransport.h"
#include "net/InProcessTransport.h"
#include "net/NetworkBehaviour.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"
#include "net/RoomRecords.h"
#include "net/Transport.h"
#include "net/Types.h"
#include "net/Value.h"
