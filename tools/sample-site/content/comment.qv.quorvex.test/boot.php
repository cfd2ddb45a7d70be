{"info": "", "data": {}}
