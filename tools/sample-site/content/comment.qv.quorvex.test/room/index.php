{
 "status": "success",
 "info": "已进入房间",
 "room_id": "2"
}
